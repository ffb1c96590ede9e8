/*
 * Wraps the shell calls that remove two notifications, add or delete the tray icon through the
 * record kept in appState, and lay out a dialog.
 */
#include "platform/shell_services.h"

#include "app/app_state.h"
#include "platform/resources.h"

void CloseBubble() { SHNotificationRemove(&kBubbleClsid, kBubbleId); }

void ClosePlanWarning() { SHNotificationRemove(&kPlanWarningClsid, kPlanWarningId); }

void SetTrayIcon(bool show) {
  NOTIFYICONDATA& record = appState.trayRecord;
  if (!show) {
    // The shell finds the icon by owner and id, so hWnd and uID must still be as the add left
    // them.
    Shell_NotifyIcon(NIM_DELETE, &record);
    return;
  }
  record = NOTIFYICONDATA{};
  record.cbSize = sizeof(NOTIFYICONDATA);
  record.hWnd = appState.mainWindow;
  record.uID = kTrayIconId;
  record.uFlags = NIF_MESSAGE | NIF_ICON;
  record.uCallbackMessage = kTrayMessage;
  record.hIcon = LoadIconW(appState.instance, MAKEINTRESOURCEW(kIconResource));
  Shell_NotifyIcon(NIM_ADD, &record);
}

void LayOutFullScreenPage(HWND dialog) {
  SHINITDLGINFO page{};
  page.dwMask = SHIDIM_FLAGS;
  page.hDlg = dialog;
  // The dialog's procedure receives a press on the "ok" button as the command IDOK.
  page.dwFlags = SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN | SHIDIF_EMPTYMENU;
  SHInitDialog(&page);
}
