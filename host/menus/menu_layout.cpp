// Laying out a menu level: rows in the system font, a one-pixel border,
// room for the arrow of an item that opens a submenu; all of it scaled as
// the device's other windows are.
#include "host/menus/menu_layout.h"

#include <algorithm>

#include "host/drawing/screen.h"
#include "host/drawing/system_text.h"

namespace host::menu_layout {

namespace {

constexpr int kBorder = 1;
// At scale 1; the rest scale with the screen.
constexpr int kRowHeight = 18;
constexpr int kSeparatorHeight = 7;
constexpr int kPadding = 2;      // above the first and below the last row
constexpr int kArrowSpace = 10;  // right of the text, where a submenu's arrow goes
constexpr int kLeastTextWidth = 40;

int TextWidth(const std::u16string& text) {
  RECT extent = MeasureSystemText(text, 0, DT_SINGLELINE);
  return extent.right - extent.left;
}

bool AnyOpensSubmenu(const std::vector<menus::MenuItem>& items) {
  return std::any_of(items.begin(), items.end(),
                     [](const menus::MenuItem& item) { return item.OpensSubmenu(); });
}

int WidthFor(const std::vector<menus::MenuItem>& items, int scale) {
  int widest = kLeastTextWidth * scale;
  for (const menus::MenuItem& item : items) {
    if (!item.separator) widest = std::max(widest, TextWidth(item.text));
  }
  int arrow = AnyOpensSubmenu(items) ? kArrowSpace * scale : 0;
  return 2 * kBorder + 2 * kTextMargin * scale + widest + arrow;
}

// Rows one below the other, and the level's size around them.
Layout Rows(const std::vector<menus::MenuItem>& items) {
  int scale = ScreenScale();
  int width = WidthFor(items, scale);
  Layout layout;
  int top = kBorder + kPadding * scale;
  for (const menus::MenuItem& item : items) {
    int height = (item.separator ? kSeparatorHeight : kRowHeight) * scale;
    layout.items.push_back(RECT{kBorder, top, width - kBorder, top + height});
    top += height;
  }
  layout.bounds = RECT{0, 0, width, top + kPadding * scale + kBorder};
  return layout;
}

// Moves the level so that its top-left corner is at (x, y).
void Place(Layout& layout, int x, int y) {
  int width = layout.bounds.right - layout.bounds.left;
  int height = layout.bounds.bottom - layout.bounds.top;
  layout.bounds = RECT{x, y, x + width, y + height};
}

// The screen's edge comes first, so a level taller or wider than the
// screen starts at its top or left.
int Inside(int position, int size, int screenSize) {
  return std::max(0, std::min(position, screenSize - size));
}

}  // namespace

Layout LayOutAt(const std::vector<menus::MenuItem>& items, POINT corner) {
  Layout layout = Rows(items);
  Place(layout, Inside(corner.x, layout.bounds.right, ScreenWidth()),
        Inside(corner.y, layout.bounds.bottom, ScreenHeight()));
  return layout;
}

Layout LayOutBeside(const std::vector<menus::MenuItem>& items, const RECT& parent,
                    const RECT& opener) {
  Layout layout = Rows(items);
  int width = layout.bounds.right;
  int x = parent.right + width <= ScreenWidth() ? parent.right : parent.left - width;
  // The submenu's first row lines up with the row that opened it.
  int y = opener.top - kBorder - kPadding * ScreenScale();
  Place(layout, Inside(x, width, ScreenWidth()), Inside(y, layout.bounds.bottom, ScreenHeight()));
  return layout;
}

int ItemAt(const Layout& layout, POINT point) {
  int x = point.x - layout.bounds.left;
  int y = point.y - layout.bounds.top;
  for (std::size_t i = 0; i < layout.items.size(); ++i) {
    const RECT& item = layout.items[i];
    if (x >= item.left && x < item.right && y >= item.top && y < item.bottom) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace host::menu_layout
