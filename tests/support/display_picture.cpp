/*
 * Draws the two-line display afresh in a GDI memory bitmap, copies the real one off the composed
 * screen, and measures how the two compare. A background column read from the screen goes into
 * ExpectedDisplay, whose pictures ReadFontWidths and FewestChangedByADigit make again and again
 * with altered widths or digits to hold against the seen picture. Surfaces keep pixels as 0xRRGGBB
 * while GDI colours hold red in the lowest byte, so colours are converted on the way in and out.
 */
#include "tests/support/display_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "host/drawing/screen.h"
#include "platform/gdi.h"

namespace harness {

namespace {

// Swaps red and blue: 0x123456 becomes the COLORREF 0x563412, and ToPixel turns it back. The byte
// casts drop whatever lies above the low 24 bits.
constexpr COLORREF ToColorref(std::uint32_t pixel) {
  return RGB(static_cast<BYTE>(pixel >> 16), static_cast<BYTE>(pixel >> 8),
             static_cast<BYTE>(pixel));
}

// The top byte of the result is 0, so an exact comparison with a surface pixel can succeed only
// where that pixel's top byte is 0 too.
constexpr std::uint32_t ToPixel(COLORREF color) {
  return ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
}

// The system font at 13 × scale pixels, as the display asks for it.
LOGFONTW DisplayFont(int scale, bool bold, LONG width) {
  LOGFONTW font{};
  // Starting from the stock font's own description keeps its face and character set; just the
  // fields set below are replaced.
  GetObjectW(GetStockObject(SYSTEM_FONT), sizeof(font), &font);
  font.lfHeight = 13 * scale;
  font.lfWidth = width;
  font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  font.lfQuality = CLEARTYPE_QUALITY;
  return font;
}

constexpr COLORREF kEdge = RGB(0x00, 0x10, 0x40);

// An edged line has its text drawn first in the edge's colour, `edge`
// pixels lower and to the right.
void DrawLine(HDC dc, const LOGFONTW& font, const std::u16string& text, RECT* area, UINT format,
              int edge = 0) {
  HFONT created = CreateFontIndirectW(&font);
  HFONT previous = SelectObject(dc, created);
  if (edge != 0) {
    const COLORREF colour = SetTextColor(dc, kEdge);
    RECT edged{area->left + edge, area->top + edge, area->right + edge, area->bottom + edge};
    DrawTextW(dc, text.c_str(), -1, &edged, format);
    // Puts back the text's own colour, so that the draw below lays the line over its edge.
    SetTextColor(dc, colour);
  }
  DrawTextW(dc, text.c_str(), -1, area, format);
  // The created font must leave the device context before it is deleted.
  SelectObject(dc, previous);
  DeleteObject(created);
}

constexpr int kMarkedChange = 48;  // of 255, in any colour

bool MarkedlyDifferentPixel(std::uint32_t a, std::uint32_t b) {
  for (int shift = 0; shift <= 16; shift += 8) {
    const int left = static_cast<int>((a >> shift) & 0xFF);
    const int right = static_cast<int>((b >> shift) & 0xFF);
    // One channel is enough: a change of 48 in blue alone counts, while 47 in all three does not.
    // Bits above the red channel are not looked at.
    if (std::abs(left - right) >= kMarkedChange) return true;
  }
  return false;
}

int MarkedlyDifferent(const host::Surface& a, const host::Surface& b) {
  int differing = 0;
  // Goes index by index over the pixels of `a`, so `b` must have the same size for the positions
  // to agree.
  for (std::size_t index = 0; index < a.pixels.size(); ++index) {
    if (MarkedlyDifferentPixel(a.pixels[index], b.pixels[index])) ++differing;
  }
  return differing;
}

}  // namespace

host::Surface ScreenArea(const RECT& area) {
  const host::Surface screen = host::ComposeScreen();
  host::Surface picture;
  picture.Resize(area.right - area.left, area.bottom - area.top);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const int screenX = area.left + x;
      const int screenY = area.top + y;
      // The area may reach past the screen; pixels out there keep what Resize left in them.
      if (screen.Contains(screenX, screenY)) picture.At(x, y) = screen.At(screenX, screenY);
    }
  }
  return picture;
}

std::vector<std::uint32_t> ScreenColumn(int x, int height) {
  const host::Surface column = ScreenArea(RECT{x, 0, x + 1, height});
  return column.pixels;
}

host::Surface ExpectedDisplay(const std::vector<std::uint32_t>& backgroundColumn, int scale,
                              const DisplayLines& lines) {
  const int width = 30 * scale;
  const int height = 26 * scale;
  HDC dc = CreateCompatibleDC(HDC{});
  HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
  HBITMAP oldBitmap = SelectObject(dc, bitmap);
  for (int y = 0; y < height; ++y) {
    // The column is indexed by row, so it must hold at least 26 × scale pixels.
    for (int x = 0; x < width; ++x) SetPixel(dc, x, y, ToColorref(backgroundColumn[y]));
  }
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, lines.colour);
  RECT area{0, 0, width, height};
  const int edge = lines.edged ? scale : 0;
  // The lower line goes first, so where the two lines overlap the upper one and its edge end on
  // top.
  DrawLine(dc, DisplayFont(scale, lines.bold, lines.lowerWidth), lines.lower, &area,
           DT_BOTTOM | DT_CENTER, edge);
  DrawLine(dc, DisplayFont(scale, lines.bold, lines.upperWidth), lines.upper, &area, DT_CENTER,
           edge);

  host::Surface picture;
  picture.Resize(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) picture.At(x, y) = ToPixel(GetPixel(dc, x, y));
  }
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return picture;
}

DisplayLines WithWidths(DisplayLines lines, LONG upper, LONG lower) {
  lines.upperWidth = upper;
  lines.lowerWidth = lower;
  return lines;
}

FontWidths ReadFontWidths(const host::Surface& seen,
                          const std::vector<std::uint32_t>& backgroundColumn, int scale,
                          const DisplayLines& lines) {
  for (LONG upper = 0; upper <= 13 * scale; ++upper) {
    // Widths are tried in rising order, the lower line's fastest, and the first exact match wins.
    // Each try is a full drawing: at scale 1 there are up to 14 × 14 = 196 of them.
    for (LONG lower = 0; lower <= 13 * scale; ++lower) {
      const host::Surface drawn =
          ExpectedDisplay(backgroundColumn, scale, WithWidths(lines, upper, lower));
      if (drawn.pixels == seen.pixels) return FontWidths{upper, lower};
    }
  }
  return FontWidths{};
}

int FewestChangedByADigit(const host::Surface& seen,
                          const std::vector<std::uint32_t>& backgroundColumn, int scale,
                          const DisplayLines& lines, bool upper) {
  const std::u16string& text = upper ? lines.upper : lines.lower;
  // A line without digits leaves this start value, the number of pixels in `seen`, as the answer.
  int fewest = static_cast<int>(seen.pixels.size());
  for (std::size_t position = 0; position < text.size(); ++position) {
    if (text[position] < u'0' || text[position] > u'9') continue;
    for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
      if (digit == text[position]) continue;
      // Each try alters one place in a fresh copy, so colour, edge and widths stay as given; a
      // line "12" takes 2 × 9 = 18 drawings.
      DisplayLines misread = lines;
      (upper ? misread.upper : misread.lower)[position] = digit;
      fewest = std::min(fewest,
                        MarkedlyDifferent(seen, ExpectedDisplay(backgroundColumn, scale, misread)));
    }
  }
  return fewest;
}

namespace {

int LineWidth(HDC dc, const std::u16string& text) {
  RECT extent{0, 0, 0, 0};
  // DT_CALCRECT only measures: it sets the rectangle to the text's extent and draws nothing.
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &extent, DT_CALCRECT);
  return extent.right - extent.left;
}

}  // namespace

std::vector<CharacterCell> CharacterCells(int scale, bool bold, const std::u16string& text,
                                          LONG fontWidth) {
  HDC dc = CreateCompatibleDC(HDC{});
  const LOGFONTW logFont = DisplayFont(scale, bold, fontWidth);
  HFONT font = CreateFontIndirectW(&logFont);
  HFONT previous = SelectObject(dc, font);
  const int start = (30 * scale - LineWidth(dc, text)) / 2;
  std::vector<CharacterCell> cells;
  for (std::size_t length = 0; length < text.size(); ++length) {
    // Both sides are measured as widths of whole prefixes, not of single characters, so each cell
    // ends exactly where the next begins.
    cells.push_back(CharacterCell{start + LineWidth(dc, text.substr(0, length)),
                                  start + LineWidth(dc, text.substr(0, length + 1))});
  }
  SelectObject(dc, previous);
  DeleteObject(font);
  DeleteDC(dc);
  return cells;
}

MarkedChanges MarkedChangesAround(const host::Surface& a, const host::Surface& b, int left,
                                  int right) {
  MarkedChanges changes;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      if (!MarkedlyDifferentPixel(a.At(x, y), b.At(x, y))) continue;
      ++(x >= left && x < right ? changes.inside : changes.outside);
    }
  }
  return changes;
}

int InkWidthAlone(int scale, bool bold, const std::u16string& text, LONG fontWidth) {
  HDC dc = CreateCompatibleDC(HDC{});
  const int width = 200 * scale, height = 26 * scale;
  HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
  HBITMAP previous = SelectObject(dc, bitmap);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  RECT area{0, 0, width, height};
  DrawLine(dc, DisplayFont(scale, bold, fontWidth), text, &area, DT_CENTER);
  // These start crossed over, so a picture without ink leaves right below left and the answer is
  // 0. Ink in columns 80 to 99 gives left 80, right 100 and a width of 20.
  int left = width, right = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (GetPixel(dc, x, y) == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x + 1);
    }
  }
  SelectObject(dc, previous);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return right > left ? right - left : 0;
}

namespace {

double Linear(std::uint32_t channel) {
  // The mask lets Luminance pass a pixel that is merely shifted, with higher channels still in it.
  const double value = static_cast<double>(channel & 0xFF) / 255.0;
  return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double Luminance(std::uint32_t pixel) {
  return 0.2126 * Linear(pixel >> 16) + 0.7152 * Linear(pixel >> 8) + 0.0722 * Linear(pixel);
}

double ContrastRatio(std::uint32_t a, std::uint32_t b) {
  const double lighter = std::max(Luminance(a), Luminance(b));
  const double darker = std::min(Luminance(a), Luminance(b));
  // Taking the lighter one first makes the order of the arguments irrelevant. White on black gives
  // 1.05 / 0.05 = 21, equal colours give 1.
  return (lighter + 0.05) / (darker + 0.05);
}

}  // namespace

double WeakestStrokeContrast(const host::Surface& picture, COLORREF colour, int scale) {
  const std::uint32_t ink = ToPixel(colour);
  const int surround = 2 * scale;
  double weakest = 0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      if (picture.At(x, y) != ink) continue;
      double best = 0;
      // Searches a square around the pixel, 5 × 5 at scale 1, skipping ink and places outside the
      // picture.
      for (int dy = -surround; dy <= surround; ++dy) {
        for (int dx = -surround; dx <= surround; ++dx) {
          if (!picture.Contains(x + dx, y + dy) || picture.At(x + dx, y + dy) == ink) continue;
          best = std::max(best, ContrastRatio(ink, picture.At(x + dx, y + dy)));
        }
      }
      // A ratio is never below 1, so 0 can stand for "none yet" in both variables. A pixel with
      // nothing but ink around it has no best and is left out.
      if (best > 0) weakest = weakest == 0 ? best : std::min(weakest, best);
    }
  }
  return weakest;
}

int InkPixels(const host::Surface& picture, const std::vector<std::uint32_t>& backgroundColumn) {
  int ink = 0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      if (picture.At(x, y) != backgroundColumn[y]) ++ink;
    }
  }
  return ink;
}

}  // namespace harness
