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

// A notification bubble of the shell: its record is copied during the add.
struct SHNOTIFICATIONDATA {
  DWORD cbStruct;    // SHNOTIFICATIONDATA_SIZE
  DWORD dwID;        // with clsid, the notification's identity
  DWORD npPriority;  // SHNP_INFORM
  DWORD csDuration;  // seconds on the screen; 0 stays until removed
  HICON hicon;       // shown in the title bar
  DWORD grfFlags;    // 0
  CLSID clsid;       // the class of the notification
  HWND hwndSink;     // receives WM_COMMAND N for a press on a button "cmd:N"
  LPCWSTR pszHTML;   // the body
  LPCWSTR pszTitle;  // the title bar's text
  LPARAM lParam;     // the caller's own value
};
// The device's record is 56 bytes, with 32-bit pointers; on this 64-bit host
// the two text pointers and lParam are 8 bytes wide, so the host's record is
// this size, and the shell refuses any other.
inline constexpr DWORD SHNOTIFICATIONDATA_SIZE = 72;
static_assert(sizeof(SHNOTIFICATIONDATA) == SHNOTIFICATIONDATA_SIZE, "the host's record");

// The bubble pops up at once, without going to the tray first.
inline constexpr DWORD SHNP_INFORM = 0x1B1;

// What gesture recognition is asked about: a press in a window's client area.
struct SHRGINFO {
  DWORD cbSize;  // 20
  HWND hwndClient;
  POINT ptDown;
  DWORD dwFlags;  // SHRG_RETURNCMD
};
static_assert(sizeof(SHRGINFO) == 20, "the device's gesture record is 20 bytes");

// The recognised gesture is answered, not sent to the window.
inline constexpr DWORD SHRG_RETURNCMD = 0x00000001;
// The stylus was held still for a context menu.
inline constexpr DWORD GN_CONTEXTMENU = 1000;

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
// Adds, changes or deletes a tray icon, known by its owner and id. The
// icons stand in the taskbar before the clock, the first added nearest it;
// a press on one posts its callback message to the owner, with the id in
// wParam and WM_LBUTTONDOWN in lParam, and WM_LBUTTONUP when the stylus
// comes up.
BOOL Shell_NotifyIcon(DWORD message, NOTIFYICONDATA* data);
// Shows the notification at once, under the taskbar, for its duration; one
// of the same class and id already shown is replaced. The record and its
// texts are copied during the call. Answers 0, or E_INVALIDARG for a record
// that is missing or of another size.
LONG SHNotificationAdd(const SHNOTIFICATIONDATA* data);
// Removes the notification of this class and id; S_OK-like 0 when it was
// shown, nonzero when there was none.
LONG SHNotificationRemove(const CLSID* notificationClass, DWORD id);
// Waits, dispatching the thread's messages, while the stylus that has just
// pressed stays down: answers GN_CONTEXTMENU as soon as it has been held
// still for the hold time (the stylus still down), 0 when it is lifted or
// strays first, or when it is not down at all. A ring of dots grows round
// the press on the screen meanwhile. Only SHRG_RETURNCMD is taken; a record
// of another size answers 0.
DWORD SHRecognizeGesture(const SHRGINFO* info);
