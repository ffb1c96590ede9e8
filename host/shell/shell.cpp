// The shell's services: extra controls, the tray's icons, and the records
// tests read of them.
#include <algorithm>

#include "host/shell/notification_store.h"
#include "host/shell/shell_host.h"
#include "host/shell/shell_records.h"
#include "host/shell/taskbar.h"
#include "platform/windows.h"

namespace host {
namespace {

std::vector<TrayIconRecord> trayIcons;
std::vector<DWORD> trayCalls;

std::vector<TrayIconRecord>::iterator FindTrayIcon(HWND owner, UINT id) {
  return std::find_if(trayIcons.begin(), trayIcons.end(), [&](const TrayIconRecord& icon) {
    return icon.owner == owner && icon.id == id;
  });
}

void Fill(TrayIconRecord& icon, const NOTIFYICONDATA& data) {
  if ((data.uFlags & NIF_MESSAGE) != 0) icon.callbackMessage = data.uCallbackMessage;
  if ((data.uFlags & NIF_ICON) != 0) icon.icon = data.hIcon;
  if ((data.uFlags & NIF_TIP) != 0) {
    const auto* end = std::find(std::begin(data.szTip), std::end(data.szTip), u'\0');
    icon.tip.assign(std::begin(data.szTip), end);
  }
}

void RepaintTray() {
  if (TaskbarWindow() != HWND{}) InvalidateRect(TaskbarWindow(), nullptr, FALSE);
}

}  // namespace

const std::vector<TrayIconRecord>& TrayIcons() { return trayIcons; }
const std::vector<DWORD>& TrayIconCalls() { return trayCalls; }

// The windows are gone by now (they are destroyed first at power-off).
void ResetShell() {
  trayIcons.clear();
  trayCalls.clear();
  ForgetNotifications();
  ForgetFullScreenDialogs();
  ForgetTaskbar();
}

}  // namespace host

BOOL SHInitExtraControls() { return TRUE; }

// A press on an icon reaches its owner through the callback message; the
// icons are drawn in the taskbar beside the clock.
BOOL Shell_NotifyIcon(DWORD message, NOTIFYICONDATA* data) {
  host::trayCalls.push_back(message);
  if (data == nullptr || data->cbSize != sizeof(NOTIFYICONDATA)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const auto found = host::FindTrayIcon(data->hWnd, data->uID);
  const bool present = found != host::trayIcons.end();
  if (message == NIM_ADD && !present && IsWindow(data->hWnd)) {
    host::TrayIconRecord icon{data->hWnd, data->uID, 0, HICON{}, {}};
    host::Fill(icon, *data);
    host::trayIcons.push_back(icon);
  } else if (message == NIM_MODIFY && present) {
    host::Fill(*found, *data);
  } else if (message == NIM_DELETE && present) {
    host::trayIcons.erase(found);
  } else {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  host::RepaintTray();
  return TRUE;
}
