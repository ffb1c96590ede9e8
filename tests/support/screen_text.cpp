/*
 * Finds text by drawing it again into a bitmap of its own and comparing the pixels with the places
 * of a picture. The match is exact, so the font and both colours must be those the text was drawn
 * with. FindLineOnScreen takes the area from the screen, FindLineIn slides the drawn line over it,
 * and the first differing pixel rules a place out.
 */
#include "tests/support/screen_text.h"

#include <vector>

#include "platform/gdi.h"
#include "tests/support/display_picture.h"

namespace harness {

namespace {

// A COLORREF holds red in its low byte and a surface pixel holds it in the third, so the two ends
// swap: 0x00112233 becomes 0x00332211.
constexpr std::uint32_t ToPixel(COLORREF color) {
  return ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
}

// Used for measuring and for drawing alike, so that the bitmap fits the text. DT_NOPREFIX keeps an
// "&" as a character.
constexpr UINT kLineFormat = DT_LEFT | DT_SINGLELINE | DT_NOPREFIX;

// The line's pixels that are not background come first, so that a place
// that does not show the line fails at once.
std::vector<int> InkFirst(const host::Surface& line, std::uint32_t background) {
  std::vector<int> order;
  for (int index = 0; index < static_cast<int>(line.pixels.size()); ++index) {
    if (line.pixels[static_cast<std::size_t>(index)] != background) order.push_back(index);
  }
  // The background is compared as well, so a match also needs the plain space around the letters.
  for (int index = 0; index < static_cast<int>(line.pixels.size()); ++index) {
    if (line.pixels[static_cast<std::size_t>(index)] == background) order.push_back(index);
  }
  return order;
}

bool ShowsAt(const host::Surface& screen, const host::Surface& line, const std::vector<int>& order,
             int left, int top) {
  for (int index : order) {
    const int x = index % line.width;
    const int y = index / line.width;
    if (screen.At(left + x, top + y) != line.pixels[static_cast<std::size_t>(index)]) return false;
  }
  return true;
}

}  // namespace

host::Surface DrawnLine(const std::u16string& text, HFONT font, COLORREF colour,
                        COLORREF background) {
  HDC dc = CreateCompatibleDC(HDC{});
  HFONT previousFont = SelectObject(dc, font);
  RECT measured{};
  DrawTextW(dc, text.c_str(), -1, &measured, kLineFormat | DT_CALCRECT);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, measured.right, measured.bottom);
  HBITMAP previousBitmap = SelectObject(dc, bitmap);
  HBRUSH brush = CreateSolidBrush(background);
  FillRect(dc, &measured, brush);
  DeleteObject(brush);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour);
  DrawTextW(dc, text.c_str(), -1, &measured, kLineFormat);
  host::Surface line;
  line.Resize(measured.right, measured.bottom);
  for (int y = 0; y < line.height; ++y) {
    for (int x = 0; x < line.width; ++x) line.At(x, y) = ToPixel(GetPixel(dc, x, y));
  }
  // The old objects go back in before the deletions, since GDI does not delete a bitmap that is
  // still selected. The font remains the caller's.
  SelectObject(dc, previousBitmap);
  SelectObject(dc, previousFont);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return line;
}

std::optional<POINT> FindLineIn(const host::Surface& picture, const std::u16string& text,
                                HFONT font, COLORREF colour, COLORREF background) {
  const host::Surface line = DrawnLine(text, font, colour, background);
  // An empty line would match at once anywhere, and one larger than the picture fits nowhere.
  if (line.width == 0 || line.width > picture.width || line.height > picture.height) return {};
  const std::vector<int> order = InkFirst(line, ToPixel(background));
  for (int top = 0; top + line.height <= picture.height; ++top) {
    for (int left = 0; left + line.width <= picture.width; ++left) {
      if (ShowsAt(picture, line, order, left, top)) return POINT{left, top};
    }
  }
  return {};
}

std::optional<POINT> FindLineOnScreen(const RECT& area, const std::u16string& text, HFONT font,
                                      COLORREF colour, COLORREF background) {
  const std::optional<POINT> found = FindLineIn(ScreenArea(area), text, font, colour, background);
  if (!found) return {};
  // Back from the area's coordinates to the screen's: (5, 3) in an area at (20, 100) is (25, 103).
  return POINT{area.left + found->x, area.top + found->y};
}

}  // namespace harness
