// The shell: extra controls, notification bubbles, the tray and gestures.
#pragma once

#include "platform/types.h"

struct GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
};
using CLSID = GUID;

struct NOTIFYICONDATA {
  DWORD cbSize;
  HWND hWnd;
  UINT uID;
  UINT uFlags;
  UINT uCallbackMessage;
  HICON hIcon;
  WCHAR szTip[64];
};
static_assert(sizeof(NOTIFYICONDATA) == 152, "the device's tray record is 152 bytes");

inline constexpr UINT NIF_MESSAGE = 0x01;
inline constexpr UINT NIF_ICON = 0x02;
inline constexpr UINT NIF_TIP = 0x04;
inline constexpr DWORD NIM_ADD = 0;
inline constexpr DWORD NIM_MODIFY = 1;
inline constexpr DWORD NIM_DELETE = 2;

BOOL SHInitExtraControls();
BOOL Shell_NotifyIcon(DWORD message, NOTIFYICONDATA* data);
// Removes the notification of this class and id; S_OK-like 0 when it was
// shown, nonzero when there was none.
LONG SHNotificationRemove(const CLSID* notificationClass, DWORD id);
