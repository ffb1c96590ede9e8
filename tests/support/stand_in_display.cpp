/*
 * Makes a window that handles messages by DefWindowProcW alone and stores it in
 * appState.mainWindow, so that code reaching the display through that handle works without WinMain
 * having run.
 */
#include "tests/support/stand_in_display.h"

#include "app/app_state.h"
#include "platform/windows.h"
#include "ui/display_geometry.h"

namespace harness {

HWND MakeStandInDisplay(HINSTANCE instance) {
  WNDCLASSW probe{};
  probe.lpfnWndProc = DefWindowProcW;
  probe.hInstance = instance;
  probe.lpszClassName = u"PollProbe";
  RegisterClassW(&probe);
  appState.mainWindow =
      CreateWindowExW(0, u"PollProbe", u"", WS_POPUP | WS_VISIBLE, 0, 0, kDisplayWidth,
                      kDisplayHeight, HWND{}, HMENU{}, instance, nullptr);
  return appState.mainWindow;
}

}  // namespace harness
