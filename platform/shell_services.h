// The removal of the statistics bubble and of the plan's warning, the tray
// icon and the full-screen page, shared by several parts.
#pragma once

#include "platform/shell.h"

inline constexpr DWORD kBubbleId = 8088;
inline constexpr UINT kTrayIconId = 100;
inline constexpr UINT kTrayMessage = 9000;
inline constexpr WORD kIconResource = 131;
// {33765136-8CB9-449A-B020-43ED400AB8FC}
inline constexpr CLSID kBubbleClsid = {
    0x33765136, 0x8CB9, 0x449A, {0xB0, 0x20, 0x43, 0xED, 0x40, 0x0A, 0xB8, 0xFC}};

// The data plan's warning, a notification of its own beside the bubble.
inline constexpr DWORD kPlanWarningId = 8090;
// {F5B68ACE-B229-4E74-91EF-C7F798346E01}
inline constexpr CLSID kPlanWarningClsid = {
    0xF5B68ACE, 0xB229, 0x4E74, {0x91, 0xEF, 0xC7, 0xF7, 0x98, 0x34, 0x6E, 0x01}};

void CloseBubble();
void ClosePlanWarning();
void SetTrayIcon(bool show);
// During WM_INITDIALOG: the dialog fills the screen as the device's own
// pages do, with the "ok" button in the taskbar, the input panel lowered
// and an empty menu bar.
void LayOutFullScreenPage(HWND dialog);
