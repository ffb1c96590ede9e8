// The display window's command that opens the history page: the History
// item of the context menu and Ctrl+H. The charts' classes are registered
// for as long as the page is open.
#include "app/app_state.h"
#include "app/commands.h"
#include "app/dispatch_rows.h"
#include "historypage/history_page.h"
#include "platform/dialogs.h"
#include "platform/resources.h"
#include "platform/windows.h"

namespace {

struct ChartClass {
  LPCWSTR name;
  WNDPROC procedure;
};

constexpr ChartClass kChartClasses[] = {
    {kDaysChartClass, DaysChartProc},
    {kMonthsTableClass, MonthsTableProc},
};

void RegisterChartClasses() {
  for (const ChartClass& chart : kChartClasses) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = chart.procedure;
    windowClass.hInstance = appState.instance;
    windowClass.lpszClassName = chart.name;
    RegisterClassW(&windowClass);
  }
}

void UnregisterChartClasses() {
  for (const ChartClass& chart : kChartClasses) UnregisterClassW(chart.name, appState.instance);
}

// The page's result is not used.
void OnHistory(HWND, UINT) {
  HRSRC resource =
      FindResourceW(appState.instance, MAKEINTRESOURCEW(kHistoryPageDialog), RT_DIALOG);
  HGLOBAL loaded = LoadResource(appState.instance, resource);
  const auto* dialogTemplate = static_cast<LPCDLGTEMPLATEW>(LockResource(loaded));
  RegisterChartClasses();
  DialogBoxIndirectParamW(appState.instance, dialogTemplate, appState.mainWindow, HistoryPageProc,
                          0);
  UnregisterChartClasses();
}

constexpr CommandRow kHistoryPageCommandRows[] = {
    {kCommandHistory, OnHistory},
};

}  // namespace

std::span<const CommandRow> HistoryPageCommandRows() { return kHistoryPageCommandRows; }
