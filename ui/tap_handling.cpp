// Every press on the display and every message of the tray icon goes
// through the shell's gesture recognition: a tap-and-hold opens the context
// menu, anything else shows the statistics bubble.
#include "app/app_state.h"
#include "app/dispatch_rows.h"
#include "platform/shell.h"
#include "platform/shell_services.h"
#include "platform/windows.h"
#include "ui/context_menu.h"
#include "ui/statistics_bubble.h"

namespace {

// The tray icon's menu stands at a fixed point, wherever the icon is (at
// scale 1).
constexpr LONG kTrayAnchorLeft = 200;
constexpr LONG kTrayAnchorBottom = 240;

// For a press, lParam is its client point; for the tray icon's message, the
// stylus event it reports, which the record carries as it comes.
void HandleTap(HWND window, const RECT& anchor, LPARAM lParam) {
  SHRGINFO gesture{};
  gesture.cbSize = sizeof(SHRGINFO);
  gesture.hwndClient = window;
  gesture.ptDown = POINT{LOWORD(static_cast<std::uintptr_t>(lParam)),
                         HIWORD(static_cast<std::uintptr_t>(lParam))};
  gesture.dwFlags = SHRG_RETURNCMD;
  if (SHRecognizeGesture(&gesture) == GN_CONTEXTMENU) {
    ShowContextMenu(anchor);
  } else {
    ShowStatisticsBubble();
  }
}

LRESULT OnStylusDown(HWND window, WPARAM, LPARAM lParam) {
  RECT anchor{};
  GetWindowRect(window, &anchor);
  HandleTap(window, anchor, lParam);
  return 0;
}

LRESULT OnTrayIconMessage(HWND window, WPARAM, LPARAM lParam) {
  const RECT anchor{kTrayAnchorLeft * appState.scale, 0, 0, kTrayAnchorBottom * appState.scale};
  HandleTap(window, anchor, lParam);
  return 0;
}

constexpr MessageRow kTapMessageRows[] = {
    {WM_LBUTTONDOWN, OnStylusDown},
    {kTrayMessage, OnTrayIconMessage},
};

}  // namespace

std::span<const MessageRow> TapMessageRows() { return kTapMessageRows; }
