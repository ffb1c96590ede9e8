// The history page's dialog procedure: it collects the figures and lays the
// page out when it opens; "ok" (IDOK), Enter and Escape (IDCANCEL) and a
// close request end it. The page changes nothing, so every ending is alike.
#include "app/app_state.h"
#include "app/interface_text.h"
#include "historypage/history_page.h"
#include "platform/dialogs.h"
#include "platform/format.h"
#include "platform/shell_services.h"
#include "platform/windows.h"
#include "ui/counter_text.h"

namespace {

using DialogMessageHandler = BOOL (*)(HWND dialog, WPARAM wParam);

struct DialogMessageRow {
  UINT message;
  DialogMessageHandler handler;
};

constexpr int kLineUnits = 120;
constexpr int kDateUnits = 40;

// The template's Russian texts become those of the current language.
void ShowTexts(HWND dialog) {
  SetWindowTextW(dialog, InterfaceText(TextHistory));
  SetDlgItemTextW(dialog, kDaysHeading, InterfaceText(TextLastThirtyDays));
  SetDlgItemTextW(dialog, kMonthsHeading, InterfaceText(TextMonths));
}

// The caption goes first, so that the taskbar shows it as the page opens.
BOOL OnInitDialog(HWND dialog, WPARAM) {
  ShowTexts(dialog);
  LayOutFullScreenPage(dialog);
  CollectPageFigures();
  LayOutHistoryPage(dialog);
  ShowSelectedDay(dialog);
  return TRUE;
}

BOOL OnCommand(HWND dialog, WPARAM wParam) {
  const int command = LOWORD(wParam);
  if (command != IDOK && command != IDCANCEL) return FALSE;
  EndDialog(dialog, command);
  return TRUE;
}

BOOL OnClose(HWND dialog, WPARAM) {
  EndDialog(dialog, IDCANCEL);
  return TRUE;
}

// "27.12", or "27.12 today" for the last day.
void FormatDate(int index, const HistoryEntry& day, WCHAR (&date)[kDateUnits]) {
  if (index == kPageDays - 1) {
    wsprintfW(date, u"%02d.%02d %s", day.day, day.month, InterfaceText(TextToday));
    return;
  }
  wsprintfW(date, u"%02d.%02d", day.day, day.month);
}

constexpr DialogMessageRow kMessageRows[] = {
    {WM_INITDIALOG, OnInitDialog},
    {WM_COMMAND, OnCommand},
    {WM_CLOSE, OnClose},
};

}  // namespace

void ShowSelectedDay(HWND dialog) {
  const HistoryPageFigures& page = appState.historyPage;
  const HistoryEntry& day = page.days[page.selectedDay].entry;
  WCHAR date[kDateUnits];
  FormatDate(page.selectedDay, day, date);
  WCHAR line[kLineUnits];
  if (!page.days[page.selectedDay].known) {
    wsprintfW(line, u"%s:  %s", date, InterfaceText(TextNoData));
    SetDlgItemTextW(dialog, kSelectedDayLine, line);
    return;
  }
  WCHAR in[kCounterTextUnits];
  WCHAR out[kCounterTextUnits];
  FormatCounterText(day.inKb, in);
  FormatCounterText(day.outKb, out);
  wsprintfW(line, u"%s:  %s %s  %s %s", date, InterfaceText(TextIncomingShort), in,
            InterfaceText(TextOutgoingShort), out);
  SetDlgItemTextW(dialog, kSelectedDayLine, line);
}

BOOL HistoryPageProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  for (const DialogMessageRow& row : kMessageRows) {
    if (row.message == message) return row.handler(dialog, wParam);
  }
  return FALSE;
}
