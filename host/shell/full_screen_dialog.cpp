// SHInitDialog: a dialog laid out as the device's full-screen page, between
// the taskbar, which shows its caption (and the "ok" button), and a menu
// bar at the bottom. The menu bar is a window of the shell owned by the
// dialog, so that it goes with the dialog and the taskbar hears of it.
#include <algorithm>
#include <vector>

#include "host/drawing/screen.h"
#include "host/shell/shell_host.h"
#include "host/shell/shell_records.h"
#include "host/shell/taskbar.h"
#include "host/windowing/device_windows.h"
#include "platform/gdi.h"
#include "platform/shell.h"
#include "platform/windows.h"

namespace host {

namespace {

constexpr char16_t kMenuBarClass[] = u"menu_worker";

std::vector<FullScreenDialog> dialogs;

void RepaintTaskbar() {
  if (TaskbarWindow() != HWND{}) InvalidateRect(TaskbarWindow(), nullptr, FALSE);
}

void Forget(HWND menuBar) {
  std::erase_if(dialogs,
                [menuBar](const FullScreenDialog& dialog) { return dialog.menuBar == menuBar; });
  RepaintTaskbar();
}

void PaintMenuBar(HWND window) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window, &paint);
  RECT client{};
  GetClientRect(window, &client);
  PaintTaskbarGradient(dc, client);
  EndPaint(window, &paint);
}

LRESULT MenuBarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      PaintMenuBar(window);
      return 0;
    case WM_DESTROY:
      Forget(window);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

HWND MakeMenuBar(HWND dialog, bool shown) {
  const int height = MenuBarHeight();
  HWND menuBar = CreateWindowExW(0, kMenuBarClass, u"", WS_POPUP, 0, ScreenHeight() - height,
                                 ScreenWidth(), height, dialog, HMENU{}, kHostInstance, nullptr);
  if (menuBar != HWND{} && shown) {
    SetWindowPos(menuBar, HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
  }
  return menuBar;
}

// A dialog laid out again gives up its first menu bar.
void Replace(HWND dialog) {
  const auto found =
      std::find_if(dialogs.begin(), dialogs.end(),
                   [dialog](const FullScreenDialog& laid) { return laid.dialog == dialog; });
  if (found != dialogs.end()) DestroyWindow(found->menuBar);
}

// Below the taskbar, and above the menu bar unless it has none.
void FillScreen(HWND dialog, bool leaveMenuBar) {
  const int top = TaskbarHeight();
  const int bottom = ScreenHeight() - (leaveMenuBar ? MenuBarHeight() : 0);
  SetWindowPos(dialog, HWND{}, 0, top, ScreenWidth(), std::max(0, bottom - top),
               SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

int MenuBarHeight() { return TaskbarHeight(); }

const FullScreenDialog* CurrentFullScreenDialog() {
  for (auto dialog = dialogs.rbegin(); dialog != dialogs.rend(); ++dialog) {
    if (IsWindow(dialog->dialog)) return &*dialog;
  }
  return nullptr;
}

void RegisterMenuBarClass() { RegisterDeviceClass(kMenuBarClass, MenuBarProcedure); }

void ForgetFullScreenDialogs() { dialogs.clear(); }

}  // namespace host

// The input panel that SHIDIF_SIPDOWN lowers does not exist on this device.
BOOL SHInitDialog(SHINITDLGINFO* info) {
  if (info == nullptr || (info->dwMask & SHIDIM_FLAGS) == 0 || !IsWindow(info->hDlg)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  host::Replace(info->hDlg);
  const DWORD flags = info->dwFlags;
  const bool menuBar = (flags & SHIDIF_EMPTYMENU) != 0 && (flags & SHIDIF_FULLSCREENNOMENUBAR) == 0;
  if (flags & (SHIDIF_SIZEDLG | SHIDIF_SIZEDLGFULLSCREEN)) host::FillScreen(info->hDlg, menuBar);
  const bool doneButton = (flags & SHIDIF_DONEBUTTON) != 0 ||
                          (host::ExtendedStyleOf(info->hDlg) & WS_EX_CAPTIONOKBTN) != 0;
  host::dialogs.push_back({info->hDlg, host::MakeMenuBar(info->hDlg, menuBar), doneButton});
  host::RepaintTaskbar();
  return TRUE;
}
