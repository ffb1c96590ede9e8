// Resources of a module: strings, accelerators, menus, dialog templates, icons.
#pragma once

#include "platform/types.h"
#include "platform/windows.h"

struct ACCEL {
  BYTE fVirt;
  WORD key;
  WORD cmd;
};

inline constexpr BYTE FVIRTKEY = 0x01;
inline constexpr BYTE FNOINVERT = 0x02;
inline constexpr BYTE FSHIFT = 0x04;
inline constexpr BYTE FCONTROL = 0x08;
inline constexpr BYTE FALT = 0x10;

// Resource types.
#define RT_ICON MAKEINTRESOURCEW(3)
#define RT_MENU MAKEINTRESOURCEW(4)
#define RT_DIALOG MAKEINTRESOURCEW(5)
#define RT_STRING MAKEINTRESOURCEW(6)
#define RT_ACCELERATOR MAKEINTRESOURCEW(9)
#define RT_GROUP_ICON MAKEINTRESOURCEW(14)

// Copies string `id` into buffer (at most maxCount units with the
// terminator); answers the number of units copied, 0 when there is none.
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int maxCount);
HACCEL LoadAcceleratorsW(HINSTANCE instance, LPCWSTR name);
// Turns a key message that matches an entry of the table into WM_COMMAND
// (accelerator: 1 in the high word) sent to `window`; answers nonzero then.
int TranslateAcceleratorW(HWND window, HACCEL table, MSG* message);
HRSRC FindResourceW(HINSTANCE instance, LPCWSTR name, LPCWSTR type);
HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource);
void* LockResource(HGLOBAL data);
DWORD SizeofResource(HINSTANCE instance, HRSRC resource);
HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
BOOL DestroyIcon(HICON icon);
