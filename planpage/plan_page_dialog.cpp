// The data plan page's dialog procedure. OK, the taskbar's "ok" and Enter
// (IDOK) take the page's values; Escape (IDCANCEL) and a close request end
// it with nothing taken. The correction (Set) and the cycle's reset act at
// once, however the page ends.
#include "app/interface_text.h"
#include "plan/plan.h"
#include "planpage/plan_page.h"
#include "platform/dialogs.h"
#include "platform/windows.h"
#include "settings/settings_dialog.h"

namespace {

using DialogMessageHandler = BOOL (*)(HWND dialog, WPARAM wParam);
using DialogCommandHandler = BOOL (*)(HWND dialog);

struct DialogMessageRow {
  UINT message;
  DialogMessageHandler handler;
};

struct DialogCommandRow {
  int command;
  DialogCommandHandler handler;
};

BOOL OnOk(HWND dialog) {
  TakePlanPage(dialog);
  EndDialog(dialog, IDOK);
  return TRUE;
}

BOOL OnCancel(HWND dialog) {
  EndDialog(dialog, IDCANCEL);
  return TRUE;
}

BOOL OnSetUsed(HWND dialog) {
  TakeUsedThisCycle(dialog);
  return TRUE;
}

BOOL OnResetCycle(HWND dialog) {
  if (!Confirmed(dialog, TextResetCycleQuestion)) return TRUE;
  ResetCycle();
  ShowUsedThisCycle(dialog);
  return TRUE;
}

constexpr DialogCommandRow kCommandRows[] = {
    {kPlanOkButton, OnOk},
    {IDOK, OnOk},
    {IDCANCEL, OnCancel},
    {kSetUsedButton, OnSetUsed},
    {kResetCycleButton, OnResetCycle},
};

BOOL OnInitDialog(HWND dialog, WPARAM) {
  ShowPlanPage(dialog);
  return TRUE;
}

// The command is the low word; the notification in the high word is not
// looked at.
BOOL OnCommand(HWND dialog, WPARAM wParam) {
  const int command = LOWORD(wParam);
  for (const DialogCommandRow& row : kCommandRows) {
    if (row.command == command) return row.handler(dialog);
  }
  return FALSE;
}

BOOL OnClose(HWND dialog, WPARAM) { return OnCancel(dialog); }

constexpr DialogMessageRow kMessageRows[] = {
    {WM_INITDIALOG, OnInitDialog},
    {WM_COMMAND, OnCommand},
    {WM_CLOSE, OnClose},
};

}  // namespace

BOOL PlanPageProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  for (const DialogMessageRow& row : kMessageRows) {
    if (row.message == message) return row.handler(dialog, wParam);
  }
  return FALSE;
}
