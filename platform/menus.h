// Menus of the platform: popup menus built item by item or loaded from a
// module's resources, relabelled, and shown at a point of the screen.
#pragma once

#include "platform/types.h"

// An item's identifier: its command, or for MF_POPUP the submenu's handle.
using UINT_PTR = std::uintptr_t;

// AppendMenuW flags.
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_SEPARATOR = 0x0800;

// The menu item record of SetMenuItemInfoW. The device's record is 44
// bytes; its text pointer is 8 bytes wide on this host, so the host's
// record is MENUITEMINFO_SIZE bytes, and cbSize must say so.
struct MENUITEMINFO {
  UINT cbSize;
  UINT fMask;
  UINT fType;
  UINT fState;
  UINT wID;
  HMENU hSubMenu;
  HBITMAP hbmpChecked;
  HBITMAP hbmpUnchecked;
  DWORD dwItemData;
  LPWSTR dwTypeData;  // MFT_STRING: the item's text
  UINT cch;           // the text's buffer length in units
};
inline constexpr UINT MENUITEMINFO_SIZE = 56;
static_assert(sizeof(MENUITEMINFO) == MENUITEMINFO_SIZE, "the host's menu item record");

// What of the record SetMenuItemInfoW takes: a new text, as MIIM_TYPE with
// MFT_STRING.
inline constexpr UINT MIIM_TYPE = 0x0010;
inline constexpr UINT MFT_STRING = 0x0000;

// TrackPopupMenuEx flags: 0 is the menu's top-left corner at the point,
// chosen with the stylus.
inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_TOPALIGN = 0x0000;
inline constexpr UINT TPM_LEFTBUTTON = 0x0000;

// An area of the screen that the menu keeps clear of.
struct TPMPARAMS {
  UINT cbSize;
  RECT rcExclude;
};

// An empty popup menu; the caller owns it (DestroyMenu). None when there is
// not enough memory (ERROR_NOT_ENOUGH_MEMORY).
HMENU CreatePopupMenu();
// Adds an item at the end: MF_STRING with its command and text, MF_POPUP
// with the submenu's handle as `item` (the submenu goes with the menu from
// now on), MF_SEPARATOR. Fails with ERROR_INVALID_MENU_HANDLE for an unknown
// menu or submenu, and with ERROR_INVALID_PARAMETER for other flags or a
// submenu that holds the menu itself.
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR item, LPCWSTR text);
// The menu bar of the module's menu resource `name`, with its popups as
// submenus; the caller owns it.
HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name);
// The submenu of the item at `position`; none when that item has no submenu.
HMENU GetSubMenu(HMENU menu, int position);
// Changes an item, found by its command in the menu and its submenus
// (`byPosition` false) or by its position in the menu (true). With MIIM_TYPE
// and MFT_STRING the item's text becomes a copy of `dwTypeData`. A record
// whose cbSize is not MENUITEMINFO_SIZE, or that asks anything else, fails
// with ERROR_INVALID_PARAMETER; a missing item with ERROR_MENU_ITEM_NOT_FOUND.
BOOL SetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFO* info);
// Shows the menu with its top-left corner at the screen point (moved inside
// the screen where it would leave it) and returns when it closes: by a
// choice, a tap outside it, Escape, the owner's destruction or a quit
// message. Meanwhile the thread's messages keep being dispatched. A chosen
// item's command reaches `owner` afterwards, posted as WM_COMMAND (high word
// 0, lParam 0); a menu closed without a choice sends nothing. Answers nonzero
// when the menu was shown. Only flags 0 and no exclusion area are taken;
// a menu already open fails with ERROR_POPUP_ALREADY_ACTIVE.
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const TPMPARAMS* exclusion);
// Destroys the menu with every submenu attached to it; an unknown handle
// fails with ERROR_INVALID_MENU_HANDLE.
BOOL DestroyMenu(HMENU menu);
