// What the shell keeps and records: the tray icons and the calls made to
// them, the notifications shown, and the calls that removed notifications.
#pragma once

#include <string>
#include <vector>

#include "host/shell/bubble_layout.h"
#include "platform/shell.h"

namespace host {

struct TrayIconRecord {
  HWND owner{};
  UINT id = 0;
  UINT callbackMessage = 0;
  HICON icon{};
  std::u16string tip;
};

// The icons in the tray, in the order they were added.
const std::vector<TrayIconRecord>& TrayIcons();
// The message (NIM_ADD, NIM_DELETE, ...) of every Shell_NotifyIcon call
// since boot, in order, whether it succeeded or not.
const std::vector<DWORD>& TrayIconCalls();
// Where they are on the screen, in the same order.
std::vector<RECT> TrayIconPlaces();

// A notification on show, as SHNotificationAdd copied it, with its bubble.
struct NotificationRecord {
  CLSID notificationClass{};
  DWORD id = 0;
  DWORD priority = 0;
  DWORD durationSeconds = 0;
  HICON icon{};
  DWORD flags = 0;
  HWND sink{};
  LPARAM lParam = 0;
  std::u16string title;
  std::u16string html;
  HWND window{};        // the bubble on the screen
  BubbleLayout layout;  // where its title, text and buttons stand
};
// Oldest first.
const std::vector<NotificationRecord>& Notifications();

struct NotificationRemoval {
  CLSID notificationClass{};
  DWORD id = 0;
  bool wasShown = false;
};
// The SHNotificationRemove calls since boot, in order: the latest 64.
const std::vector<NotificationRemoval>& NotificationRemovals();

// The taskbar window ("HHTaskBar"), none before the shell has started.
HWND TaskbarWindow();
// The taskbar's height: 26 pixels times the screen's scale.
inline constexpr int kTaskbarBaseHeight = 26;
int TaskbarHeight();

// A dialog laid out full-screen by SHInitDialog: its caption shows in the
// taskbar, with the "ok" button when it asked for one.
struct FullScreenDialog {
  HWND dialog{};
  HWND menuBar{};  // shown at the bottom for SHIDIF_EMPTYMENU, else hidden
  bool doneButton = false;
};
// The innermost full-screen dialog that is still there; null when none is.
const FullScreenDialog* CurrentFullScreenDialog();
// The height of the menu bar at the bottom of the screen: as the taskbar's.
int MenuBarHeight();
// Where the taskbar's "ok" button is on a screen of this width and scale.
RECT DoneButtonRect(int screenWidth, int scale);

}  // namespace host
