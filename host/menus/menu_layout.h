// The look of an open menu level: where it goes on the screen, where its
// items lie in it, and how it is drawn.
#pragma once

#include <vector>

#include "host/menus/menu_store.h"
#include "platform/gdi.h"

namespace host::menu_layout {

// The space left of an item's text, at scale 1.
inline constexpr int kTextMargin = 8;

struct Layout {
  RECT bounds{};            // on the screen
  std::vector<RECT> items;  // client coordinates, one per item
};

// A level with its top-left corner at `corner`, moved inside the screen
// where it would leave it.
Layout LayOutAt(const std::vector<menus::MenuItem>& items, POINT corner);
// A submenu beside the item that opens it (`opener`, on the screen) of the
// level `parent`: to its right, or to its left where the screen ends.
Layout LayOutBeside(const std::vector<menus::MenuItem>& items, const RECT& parent,
                    const RECT& opener);

// The item at a screen point, or -1 (outside, or on the border).
int ItemAt(const Layout& layout, POINT point);

// The level with its items; `highlighted` is the inverted item, or -1.
void Paint(HDC dc, const Layout& layout, const std::vector<menus::MenuItem>& items,
           int highlighted);

}  // namespace host::menu_layout
