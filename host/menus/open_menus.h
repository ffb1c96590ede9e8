// What tests see of the open popup menu: its levels on the screen with
// their items, so that a test can find an item by its text and tap it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/types.h"

namespace host {

struct OpenMenuItem {
  std::u16string text;
  UINT command = 0;  // 0 for separators and items that open a submenu
  bool separator = false;
  bool opensSubmenu = false;
  RECT rect{};  // on the screen
};

struct OpenMenuLevel {
  HMENU menu{};
  HWND window{};
  RECT rect{};  // on the screen, border included
  std::vector<OpenMenuItem> items;
  int highlighted = -1;  // the inverted item, -1 for none
};

// The open menu's levels, the root first and the innermost submenu last;
// empty while no menu is open.
std::vector<OpenMenuLevel> OpenMenuLevels();

// The screen point at the middle of the item with this text, looked for
// from the innermost level out; false when no open level shows it.
bool FindOpenMenuItem(const std::u16string& text, POINT* centre);

// Tests: CreatePopupMenu fails once this many more menus have been made
// (-1: never, as after power-off).
void LimitMenuCreation(int menusLeft);
// The menus that exist, submenus included.
std::size_t LiveMenuCount();

}  // namespace host
