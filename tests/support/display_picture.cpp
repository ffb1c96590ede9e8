#include "tests/support/display_picture.h"

#include "host/drawing/screen.h"
#include "platform/gdi.h"

namespace harness {

namespace {

constexpr COLORREF ToColorref(std::uint32_t pixel) {
  return RGB(static_cast<BYTE>(pixel >> 16), static_cast<BYTE>(pixel >> 8),
             static_cast<BYTE>(pixel));
}

constexpr std::uint32_t ToPixel(COLORREF color) {
  return ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
}

void DrawLine(HDC dc, const std::u16string& text, RECT* area, UINT format) {
  DrawTextW(dc, text.c_str(), -1, area, format);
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
    for (int x = 0; x < width; ++x) SetPixel(dc, x, y, ToColorref(backgroundColumn[y]));
  }
  LOGFONTW font{};
  GetObjectW(GetStockObject(SYSTEM_FONT), sizeof(font), &font);
  font.lfHeight = 13 * scale;
  font.lfWidth = 0;
  font.lfWeight = lines.bold ? FW_BOLD : FW_NORMAL;
  font.lfQuality = CLEARTYPE_QUALITY;
  HFONT created = CreateFontIndirectW(&font);
  HFONT oldFont = SelectObject(dc, created);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  RECT area{0, 0, width, height};
  DrawLine(dc, lines.lower, &area, DT_BOTTOM | DT_CENTER);
  DrawLine(dc, lines.upper, &area, DT_CENTER);

  host::Surface picture;
  picture.Resize(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) picture.At(x, y) = ToPixel(GetPixel(dc, x, y));
  }
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBitmap);
  DeleteObject(created);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return picture;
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
