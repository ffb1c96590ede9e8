#include "app/app_state.h"
#include "app/interface_text.h"
#include "app/log.h"
#include "app/start_up.h"
#include "platform/toolhelp.h"
#include "platform/windows.h"
#include "settings/settings_store.h"

namespace {

bool SameName(LPCWSTR left, LPCWSTR right) {
  for (; *left == *right; ++left, ++right) {
    if (*left == 0) return true;
  }
  return false;
}

// A second copy with the tray icon off is the user's way back to the icon.
void OfferTrayIcon() {
  LogLine(u"show mb");
  const int answer = MessageBoxW(HWND{}, InterfaceText(TextShowTrayIcon),
                                 InterfaceText(TextCaption), MB_YESNO | MB_ICONWARNING);
  if (answer != IDYES) return;
  if (!SaveTrayShown()) return;
  MessageBoxW(HWND{}, InterfaceText(TextSeeAfterReset), InterfaceText(TextCaption),
              MB_OK | MB_ICONWARNING);
}

// One of the matches is always this very process: the second one is a copy.
bool SecondProcessNamed(HANDLE snapshot, LPCWSTR executableName) {
  PROCESSENTRY32 process{};
  process.dwSize = sizeof(PROCESSENTRY32);
  int matches = 0;
  for (BOOL found = Process32First(snapshot, &process); found;
       found = Process32Next(snapshot, &process)) {
    if (SameName(process.szExeFile, executableName) && ++matches == 2) return true;
  }
  return false;
}

}  // namespace

bool FindRunningCopy(LPCWSTR executableName) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  const bool copyRuns = SecondProcessNamed(snapshot, executableName);
  if (copyRuns && !appState.settings.trayIcon) OfferTrayIcon();
  CloseToolhelp32Snapshot(snapshot);
  return copyRuns;
}
