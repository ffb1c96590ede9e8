// Drawing a menu level in the device's plain style: a black border, white
// rows with black text, the highlighted row inverted in dark blue, grey
// separator lines, and an arrow at the right of a row that opens a submenu.
#include <algorithm>

#include "host/drawing/screen.h"
#include "host/drawing/solid_fill.h"
#include "host/menus/menu_layout.h"

namespace host::menu_layout {

namespace {

constexpr COLORREF kBorderColour = RGB(0x00, 0x00, 0x00);
constexpr COLORREF kFaceColour = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kTextColour = RGB(0x00, 0x00, 0x00);
constexpr COLORREF kHighlightColour = RGB(0x0A, 0x24, 0x6A);
constexpr COLORREF kHighlightTextColour = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kSeparatorColour = RGB(0x80, 0x80, 0x80);
// At scale 1.
constexpr int kSeparatorInset = 3;
constexpr int kArrowHalfHeight = 4;
constexpr int kArrowMargin = 6;  // from the row's right end to the arrow's tip

void PaintSeparator(HDC dc, const RECT& row, int scale) {
  int middle = (row.top + row.bottom) / 2;
  FillSolid(dc,
            RECT{row.left + kSeparatorInset * scale, middle, row.right - kSeparatorInset * scale,
                 middle + scale},
            kSeparatorColour);
}

// A triangle pointing right, one column at a time from its tip leftwards.
void PaintArrow(HDC dc, const RECT& row, int scale, COLORREF colour) {
  int half = kArrowHalfHeight * scale;
  int tip = row.right - kArrowMargin * scale;
  int middle = (row.top + row.bottom) / 2;
  for (int column = 0; column < half; ++column) {
    int reach = column + 1;
    FillSolid(dc, RECT{tip - column - 1, middle - reach, tip - column, middle + reach}, colour);
  }
}

void PaintRow(HDC dc, const RECT& row, const menus::MenuItem& item, bool highlighted, int scale) {
  if (item.separator) {
    PaintSeparator(dc, row, scale);
    return;
  }
  COLORREF ink = highlighted ? kHighlightTextColour : kTextColour;
  if (highlighted) FillSolid(dc, row, kHighlightColour);
  SetTextColor(dc, ink);
  RECT text{row.left + kTextMargin * scale, row.top, row.right, row.bottom};
  DrawTextW(dc, item.text.c_str(), static_cast<int>(item.text.size()), &text,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  if (item.OpensSubmenu()) PaintArrow(dc, row, scale, ink);
}

}  // namespace

void Paint(HDC dc, const Layout& layout, const std::vector<menus::MenuItem>& items,
           int highlighted) {
  int scale = ScreenScale();
  RECT client{0, 0, layout.bounds.right - layout.bounds.left,
              layout.bounds.bottom - layout.bounds.top};
  FillSolid(dc, client, kBorderColour);
  FillSolid(dc, RECT{1, 1, client.right - 1, client.bottom - 1}, kFaceColour);
  SetBkMode(dc, TRANSPARENT);
  HGDIOBJ previousFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  std::size_t rows = std::min(items.size(), layout.items.size());
  for (std::size_t i = 0; i < rows; ++i) {
    PaintRow(dc, layout.items[i], items[i], static_cast<int>(i) == highlighted, scale);
  }
  SelectObject(dc, previousFont);
}

}  // namespace host::menu_layout
