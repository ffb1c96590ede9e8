#include "app/main_window.h"

#include "app/app_state.h"
#include "app/commands.h"
#include "app/dispatch_tables.h"
#include "app/log.h"
#include "app/start_up.h"
#include "plan/plan.h"
#include "plan/warning_program.h"
#include "platform/gdi.h"
#include "platform/resources.h"
#include "platform/shell_services.h"
#include "platform/windows.h"
#include "traffic/active_connections.h"
#include "traffic/calendar.h"
#include "traffic/connection_poll.h"
#include "traffic/planner_request.h"
#include "ui/plan_warning.h"
#include "ui/taskbar_display.h"

namespace {

// After each poll: a threshold of the plan that the use reached for the
// first time in the cycle shows its warning and starts `onwarn`.
void WarnOfThePlan(HWND window) {
  const int percent = TakeNewPlanWarning();
  if (percent == 0) return;
  ShowPlanWarning(percent, window);
  StartWarningProgram(percent);
}

LRESULT OnCreate(HWND window, WPARAM, LPARAM) {
  PollConnection(window);
  WarnOfThePlan(window);
  SetTimer(window, kTickTimer, kTickMs, nullptr);
  return 0;
}

LRESULT OnTimer(HWND window, WPARAM, LPARAM) {
  const INT old = appState.tickCount;
  appState.tickCount = old > kLastTickBeforeWrap ? 0 : old + 1;
  if (appState.tickCount % kTicksPerCalendarCheck == 0) {
    CloseBubble();
    CheckCalendar();
  }
  PollConnection(window);
  WarnOfThePlan(window);
  return 0;
}

LRESULT OnPaint(HWND window, WPARAM, LPARAM) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window, &paint);
  PaintTaskbarDisplay(dc, window);
  EndPaint(window, &paint);
  return 0;
}

LRESULT OnDestroy(HWND window, WPARAM, LPARAM) {
  CloseBubble();
  ClosePlanWarning();
  KillTimer(window, kTickTimer);
  if (appState.settings.trayIcon) SetTrayIcon(false);
  // What the counters gained since the last write reaches the file, with the
  // session's link, so that a new start goes on where this one stopped; and
  // the planner's request ends with the program.
  CheckCalendar();
  ReleasePlannerRequest();
  // No poll or disconnect comes after this: a connection list of more than
  // 20 entries goes with the program.
  ReleaseConnectionList();
  CloseLog();
  WCHAR className[kResourceTextUnits] = {};
  LoadStringW(appState.instance, kClassNameString, className, kResourceTextUnits);
  UnregisterClassW(className, appState.instance);
  PostQuitMessage(0);
  return 0;
}

LRESULT OnCommand(HWND window, WPARAM wParam, LPARAM lParam) {
  const UINT command = LOWORD(wParam);
  const CommandRow* row = FindCommandRow(command);
  if (row == nullptr) return DefWindowProcW(window, WM_COMMAND, wParam, lParam);
  row->handler(window, command);
  return 0;
}

// A WM_CLOSE has no row: the default handling destroys the window, and
// WM_DESTROY has run before SendMessageW returns.
void OnExit(HWND window, UINT) { SendMessageW(window, WM_CLOSE, 0, 0); }

constexpr MessageRow kMessageRows[] = {
    {WM_CREATE, OnCreate},   {WM_DESTROY, OnDestroy}, {WM_PAINT, OnPaint},
    {WM_COMMAND, OnCommand}, {WM_TIMER, OnTimer},
};

constexpr CommandRow kCommandRows[] = {
    {kCommandExit, OnExit},
};

}  // namespace

std::span<const MessageRow> MainWindowMessageRows() { return kMessageRows; }
std::span<const CommandRow> MainWindowCommandRows() { return kCommandRows; }

LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const MessageRow* row = FindMessageRow(message);
  if (row == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return row->handler(window, wParam, lParam);
}
