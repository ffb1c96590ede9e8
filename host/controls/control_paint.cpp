/*
 * Draws control parts out of solid fills, single pixels and DrawTextW, and measures text for
 * layout. Rectangles are half-open: right and bottom lie just outside, so the last row is bottom -
 * 1. Code that selects a font puts the previous one back before it finishes with the device
 * context. Measuring uses a memory context of its own, so it also works outside WM_PAINT.
 */
#include "host/controls/control_paint.h"

#include <algorithm>

#include "host/controls/dialog_codes.h"
#include "host/drawing/solid_fill.h"
#include "host/windowing/window_store.h"

namespace host::controls {

RECT Inset(const RECT& rect, int by) {
  return RECT{rect.left + by, rect.top + by, rect.right - by, rect.bottom - by};
}

void Fill(HDC dc, const RECT& rect, COLORREF colour) { FillSolid(dc, rect, colour); }

void Frame(HDC dc, const RECT& rect, COLORREF colour, int width) {
  HBRUSH brush = CreateSolidBrush(colour);
  // The four strips overlap at the corners, which does no harm because they share one solid brush.
  const RECT sides[] = {
      {rect.left, rect.top, rect.right, rect.top + width},
      {rect.left, rect.bottom - width, rect.right, rect.bottom},
      {rect.left, rect.top, rect.left + width, rect.bottom},
      {rect.right - width, rect.top, rect.right, rect.bottom},
  };
  for (const RECT& side : sides) FillRect(dc, &side, brush);
  DeleteObject(brush);
}

void DottedFrame(HDC dc, const RECT& rect, COLORREF colour) {
  for (int x = rect.left; x < rect.right; x += 2) {
    SetPixel(dc, x, rect.top, colour);
    SetPixel(dc, x, rect.bottom - 1, colour);
  }
  for (int y = rect.top; y < rect.bottom; y += 2) {
    SetPixel(dc, rect.left, y, colour);
    SetPixel(dc, rect.right - 1, y, colour);
  }
}

void Arrow(HDC dc, const RECT& box, bool pointsDown, COLORREF colour) {
  const int boxWidth = box.right - box.left;
  const int boxHeight = box.bottom - box.top;
  // The width is made odd so that the point is a single pixel, and is held to 2 * boxHeight - 1 so
  // that the rows fit the height. A 12 by 12 box gives 11 | 1 = 11 pixels and 6 rows; an empty box
  // still gives 1.
  const int width = std::max(1, std::min(boxWidth, 2 * boxHeight - 1) - 1) | 1;
  const int rows = width / 2 + 1;
  const int centre = (box.left + box.right) / 2;
  const int top = (box.top + box.bottom - rows) / 2;
  HBRUSH brush = CreateSolidBrush(colour);
  for (int row = 0; row < rows; ++row) {
    // Each row is 2 * half + 1 pixels wide, so 6 rows pointing down run 11, 9, 7, 5, 3, 1.
    const int half = pointsDown ? rows - 1 - row : row;
    const RECT line{centre - half, top + row, centre + half + 1, top + row + 1};
    FillRect(dc, &line, brush);
  }
  DeleteObject(brush);
}

void Label(HDC dc, HFONT font, const std::u16string& text, RECT rect, UINT format,
           COLORREF colour) {
  HFONT previous = SelectObject(dc, font);
  // A single line is centred on its letters rather than on its cell, whose
  // room for descenders below would leave it looking high.
  if ((format & (DT_VCENTER | DT_SINGLELINE)) == (DT_VCENTER | DT_SINGLELINE)) {
    const int lower = LineHeight(font) / 8;
    rect.top += lower;
    rect.bottom += lower;
  }
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
  SelectObject(dc, previous);
}

int LineHeight(HFONT font) {
  HDC measuring = CreateCompatibleDC(HDC{});
  HFONT previous = SelectObject(measuring, font);
  RECT rect{0, 0, 0, 0};
  // With DT_CALCRECT nothing is drawn; the call returns the height of the line.
  const int height = DrawTextW(measuring, u"X", 1, &rect, DT_CALCRECT | DT_SINGLELINE);
  SelectObject(measuring, previous);
  DeleteDC(measuring);
  return height;
}

int TextWidth(HFONT font, const std::u16string& text) {
  HDC measuring = CreateCompatibleDC(HDC{});
  HFONT previous = SelectObject(measuring, font);
  RECT rect{0, 0, 0, 0};
  // DT_NOPREFIX measures an ampersand as a character instead of taking it for an underline mark.
  DrawTextW(measuring, text.c_str(), static_cast<int>(text.size()), &rect,
            DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(measuring, previous);
  DeleteDC(measuring);
  return rect.right - rect.left;
}

void PaintCaret(HDC dc, HFONT font, int x, const RECT& area) {
  const int width = ScreenScale();
  const int height = LineHeight(font);
  const int top = (area.top + area.bottom - height) / 2;
  // The left edge is applied last, so it wins when the area is narrower than the bar.
  const int left = std::max<int>(area.left, std::min<int>(x, area.right - width));
  Fill(dc, RECT{left, top, left + width, top + height}, GetSysColor(COLOR_WINDOWTEXT));
}

HFONT FontOfControl(HWND control) {
  const auto font = static_cast<HFONT>(SendMessageW(GetParent(control), WM_GETFONT, 0, 0));
  return font != HFONT{} ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

std::u16string TextOf(HWND window) {
  const windows::Window* record = windows::LookUpWindow(window);
  return record ? record->title : std::u16string();
}

}  // namespace host::controls
