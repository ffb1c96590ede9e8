// Menus and their items: CreatePopupMenu, AppendMenuW, GetSubMenu,
// SetMenuItemInfoW and DestroyMenu. A submenu belongs to the menu it was
// appended to and goes when that menu is destroyed.
#include "host/menus/menu_store.h"

#include <map>
#include <memory>
#include <set>

namespace host::menus {

namespace {

// Menu handles are a range of their own, far from the other kinds'.
constexpr std::uint32_t kFirstMenuHandle = 0x00B00000u;
constexpr UINT kKnownAppendFlags = MF_STRING | MF_POPUP | MF_SEPARATOR;

struct Menus {
  std::map<std::uint32_t, std::unique_ptr<Menu>> byHandle;
  std::uint32_t nextHandle = kFirstMenuHandle;
  int creationsLeft = -1;  // a test's limit; -1: none
};

Menus& TheMenus() {
  static Menus menus;
  return menus;
}

// Whether `wanted` is `menu` or lies anywhere below it.
bool Reaches(HMENU menu, HMENU wanted, std::set<std::uint32_t>& seen) {
  if (menu == wanted) return true;
  if (!seen.insert(menu).second) return false;
  const Menu* found = LookUpMenu(menu);
  if (!found) return false;
  for (const MenuItem& item : found->items) {
    if (item.OpensSubmenu() && Reaches(item.submenu, wanted, seen)) return true;
  }
  return false;
}

// A submenu that holds its own menu would open without end.
bool WouldHoldItself(HMENU menu, HMENU submenu) {
  std::set<std::uint32_t> seen;
  return Reaches(submenu, menu, seen);
}

MenuItem* ItemByCommand(Menu& menu, UINT command) {
  for (MenuItem& item : menu.items) {
    if (item.IsCommand() && item.command == command) return &item;
    if (!item.OpensSubmenu()) continue;
    Menu* submenu = LookUpMenu(item.submenu);
    if (!submenu) continue;
    if (MenuItem* found = ItemByCommand(*submenu, command)) return found;
  }
  return nullptr;
}

MenuItem* ItemOf(Menu& menu, UINT item, BOOL byPosition) {
  if (!byPosition) return ItemByCommand(menu, item);
  return item < menu.items.size() ? &menu.items[item] : nullptr;
}

// A new text (MIIM_TYPE with MFT_STRING) is all that the record may ask.
bool RecordIsTaken(const MENUITEMINFO& info) {
  return info.cbSize == MENUITEMINFO_SIZE && info.fMask == MIIM_TYPE && info.fType == MFT_STRING;
}

void Relabel(MenuItem& item, const MENUITEMINFO& info) {
  item.separator = false;
  item.text = info.dwTypeData ? info.dwTypeData : u"";
}

void Destroy(HMENU handle, std::set<std::uint32_t>& destroyed) {
  auto& byHandle = TheMenus().byHandle;
  auto found = byHandle.find(handle);
  if (found == byHandle.end() || !destroyed.insert(handle).second) return;
  std::unique_ptr<Menu> menu = std::move(found->second);
  byHandle.erase(found);
  for (const MenuItem& item : menu->items) {
    if (item.OpensSubmenu()) Destroy(item.submenu, destroyed);
  }
}

}  // namespace

Menu* LookUpMenu(HMENU handle) {
  auto found = TheMenus().byHandle.find(handle);
  return found == TheMenus().byHandle.end() ? nullptr : found->second.get();
}

Menu* FindMenu(HMENU handle) {
  Menu* menu = LookUpMenu(handle);
  if (!menu) SetLastError(ERROR_INVALID_MENU_HANDLE);
  return menu;
}

HMENU AddMenu() {
  Menus& menus = TheMenus();
  if (menus.creationsLeft == 0) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return HMENU{};
  }
  if (menus.creationsLeft > 0) --menus.creationsLeft;
  std::uint32_t handle = menus.nextHandle++;
  menus.byHandle[handle] = std::make_unique<Menu>();
  return static_cast<HMENU>(handle);
}

void ResetMenus() { TheMenus() = Menus{}; }

}  // namespace host::menus

namespace host {

void LimitMenuCreation(int menusLeft) { menus::TheMenus().creationsLeft = menusLeft; }

std::size_t LiveMenuCount() { return menus::TheMenus().byHandle.size(); }

}  // namespace host

using host::menus::FindMenu;
using host::menus::Menu;
using host::menus::MenuItem;

HMENU CreatePopupMenu() { return host::menus::AddMenu(); }

BOOL AppendMenuW(HMENU handle, UINT flags, UINT_PTR item, LPCWSTR text) {
  Menu* menu = FindMenu(handle);
  if (!menu) return FALSE;
  if ((flags & ~host::menus::kKnownAppendFlags) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  MenuItem added;
  added.separator = (flags & MF_SEPARATOR) != 0;
  if (!added.separator && text) added.text = text;
  if (!added.separator && (flags & MF_POPUP)) {
    auto submenu = static_cast<HMENU>(static_cast<std::uint32_t>(item));
    if (item > UINT32_MAX || !FindMenu(submenu)) {
      SetLastError(ERROR_INVALID_MENU_HANDLE);
      return FALSE;
    }
    if (host::menus::WouldHoldItself(handle, submenu)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    added.submenu = submenu;
  } else if (!added.separator) {
    added.command = static_cast<UINT>(item);
  }
  menu->items.push_back(std::move(added));
  return TRUE;
}

HMENU GetSubMenu(HMENU handle, int position) {
  Menu* menu = FindMenu(handle);
  if (!menu || position < 0 || static_cast<std::size_t>(position) >= menu->items.size()) {
    return HMENU{};
  }
  return menu->items[static_cast<std::size_t>(position)].submenu;
}

BOOL SetMenuItemInfoW(HMENU handle, UINT item, BOOL byPosition, const MENUITEMINFO* info) {
  Menu* menu = FindMenu(handle);
  if (!menu) return FALSE;
  if (!info || !host::menus::RecordIsTaken(*info)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  MenuItem* changed = host::menus::ItemOf(*menu, item, byPosition);
  if (!changed) {
    SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return FALSE;
  }
  host::menus::Relabel(*changed, *info);
  return TRUE;
}

BOOL DestroyMenu(HMENU handle) {
  if (!FindMenu(handle)) return FALSE;
  std::set<std::uint32_t> destroyed;
  host::menus::Destroy(handle, destroyed);
  return TRUE;
}
