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

// Lays a dialog out as the device's full-screen page, during WM_INITDIALOG.
struct SHINITDLGINFO {
  DWORD dwMask;  // SHIDIM_FLAGS: dwFlags is given
  HWND hDlg;
  DWORD dwFlags;
};
static_assert(sizeof(SHINITDLGINFO) == 12, "the device's dialog set-up record is 12 bytes");

inline constexpr DWORD SHIDIM_FLAGS = 0x0001;
// The "ok" button in the taskbar, which reports itself as the command IDOK.
inline constexpr DWORD SHIDIF_DONEBUTTON = 0x0001;
inline constexpr DWORD SHIDIF_SIZEDLG = 0x0002;
// The screen below the taskbar and above the menu bar.
inline constexpr DWORD SHIDIF_SIZEDLGFULLSCREEN = 0x0004;
inline constexpr DWORD SHIDIF_SIPDOWN = 0x0008;  // the input panel lowered
inline constexpr DWORD SHIDIF_FULLSCREENNOMENUBAR = 0x0010;
inline constexpr DWORD SHIDIF_EMPTYMENU = 0x0020;  // an empty menu bar at the bottom

BOOL SHInitExtraControls();
// The dialog's caption shows in the taskbar; FALSE for a record that names
// no window or no flags.
BOOL SHInitDialog(SHINITDLGINFO* info);
BOOL Shell_NotifyIcon(DWORD message, NOTIFYICONDATA* data);
// Removes the notification of this class and id; S_OK-like 0 when it was
// shown, nonzero when there was none.
LONG SHNotificationRemove(const CLSID* notificationClass, DWORD id);
