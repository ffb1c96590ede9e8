/*
 * Takes the program from its module instance to a visible display window, or returns false when
 * another copy runs or a required step fails. Each step leaves its result in appState, where the
 * later ones read it: the instance, then the scale, the settings, the counters and the plan. The
 * window comes last, because its procedure works on all of these.
 */
#include "app/app_state.h"
#include "app/dispatch_tables.h"
#include "app/log.h"
#include "app/main_window.h"
#include "app/start_up.h"
#include "plan/plan.h"
#include "platform/resources.h"
#include "platform/shell.h"
#include "platform/shell_services.h"
#include "platform/windows.h"
#include "settings/settings_store.h"
#include "traffic/calendar.h"
#include "traffic/counter_file.h"
#include "ui/display_geometry.h"

namespace {

constexpr int kWideScreen = 320;  // wider screens are drawn at scale 2
constexpr char16_t kExecutableName[] = u"Wenlox2.exe";
constexpr char16_t kTaskbarClass[] = u"HHTaskBar";

// The handle with its lowest bit set also brings forward the windows it owns.
HWND WithOwnedWindows(HWND window) { return static_cast<HWND>(window | 1u); }

// Without a taskbar the display has no owner and the left edge counts as 0.
HWND FindTaskbar(RECT* client) {
  *client = RECT{};
  HWND taskbar = FindWindowW(kTaskbarClass, nullptr);
  if (taskbar) GetClientRect(taskbar, client);
  return taskbar;
}

// The size follows the scale, but taskbarX is used as it stands, in screen pixels, counted from
// the taskbar's left edge.
HWND CreateDisplayWindow(LPCWSTR className, LPCWSTR title, HWND taskbar, int taskbarLeft) {
  const int scale = appState.scale;
  return CreateWindowExW(WS_EX_TOPMOST, className, title, WS_VISIBLE,
                         appState.settings.taskbarX + taskbarLeft, 0, kDisplayWidth * scale,
                         kDisplayHeight * scale, taskbar, HMENU{}, appState.instance, nullptr);
}

}  // namespace

ATOM RegisterMainClass(LPCWSTR className) {
  WNDCLASSW windowClass{};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = MainWindowProc;
  windowClass.hInstance = appState.instance;
  windowClass.lpszClassName = className;
  return RegisterClassW(&windowClass);
}

bool InitInstance(HINSTANCE instance) {
  OpenLog();
  appState.instance = instance;
  SHInitExtraControls();
  WCHAR title[kResourceTextUnits] = {};
  WCHAR className[kResourceTextUnits] = {};
  LoadStringW(instance, kTitleString, title, kResourceTextUnits);
  LoadStringW(instance, kClassNameString, className, kResourceTextUnits);
  // A width of 320 gives scale 1, 480 gives 2.
  appState.scale = GetSystemMetrics(SM_CXSCREEN) > kWideScreen ? 2 : 1;

  HWND runningCopy = FindWindowW(className, title);
  if (runningCopy) {
    SetForegroundWindow(WithOwnedWindows(runningCopy));
    return false;
  }
  LogLine(u"reg-settings loaded");
  // Needs the scale, and stands before LoadSettings so that it cannot overwrite what that call
  // sets.
  appState.settings.taskbarX = kDefaultTaskbarX * appState.scale;
  LoadSettings();
  // Must follow LoadSettings: with a copy running, the trayIcon setting decides whether the user
  // is offered the icon. It goes by process name, so it can also find a copy whose window the
  // search above missed.
  if (FindRunningCopy(kExecutableName)) return false;
  LogLine(u"proc-check finished (no proc)");

  if (RegisterMainClass(className) == 0) {
    LogLine(u"registr.class error: ", static_cast<INT>(GetLastError()));
    return false;
  }
  RECT taskbarClient{};
  HWND taskbar = FindTaskbar(&taskbarClient);
  LoadCounters();
  // The counters belong to today before the first poll can add to them; no
  // session runs yet, so nothing is written.
  RollCalendar();
  LoadPlan();
  // Checked before creation, since the window's first messages are already dispatched through
  // these tables.
  if (!CheckDispatchTables()) return false;
  // WM_CREATE is handled inside this call: it polls the connection and starts the timer while
  // appState.mainWindow is still null.
  appState.mainWindow = CreateDisplayWindow(className, title, taskbar, taskbarClient.left);
  if (!appState.mainWindow) return false;
  if (appState.settings.trayIcon) SetTrayIcon(true);
  ShowWindow(appState.mainWindow, SW_SHOW);
  // Sends a pending WM_PAINT straight to the window procedure, so the display is drawn before the
  // message loop runs.
  UpdateWindow(appState.mainWindow);
  LogLine(u"Init ended");
  return true;
}
