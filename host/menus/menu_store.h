// The menus that exist, under their handles: for the host's menu files,
// and for power-off, which forgets them.
#pragma once

#include <string>
#include <vector>

#include "platform/menus.h"

namespace host::menus {

struct MenuItem {
  std::u16string text;
  UINT command = 0;  // 0 for separators and submenus
  HMENU submenu{};   // none for commands and separators
  bool separator = false;

  bool OpensSubmenu() const { return submenu != HMENU{}; }
  bool IsCommand() const { return !separator && !OpensSubmenu(); }
};

struct Menu {
  std::vector<MenuItem> items;
};

// A live menu, or null with ERROR_INVALID_MENU_HANDLE as the last error.
Menu* FindMenu(HMENU handle);
// The same without touching the last error.
Menu* LookUpMenu(HMENU handle);
// A new empty menu under a handle that is never given out again.
HMENU AddMenu();
// Forgets every menu (power-off).
void ResetMenus();

}  // namespace host::menus
