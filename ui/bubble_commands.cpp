#include "app/app_state.h"
#include "app/commands.h"
#include "app/dispatch_rows.h"
#include "platform/shell_services.h"

namespace {

void OnCloseBubble(HWND, UINT) { CloseBubble(); }

// In memory only: the settings dialog writes it, if it is confirmed later.
void OnToggleHideOffline(HWND, UINT) {
  appState.settings.hideOffline = appState.settings.hideOffline == 0 ? 1 : 0;
  CloseBubble();
}

// The bubble's Close button and its Hide or Show button.
constexpr CommandRow kBubbleCommandRows[] = {
    {kCommandCloseBubble, OnCloseBubble},
    {kCommandToggleHideOffline, OnToggleHideOffline},
};

}  // namespace

std::span<const CommandRow> StatisticsBubbleCommandRows() { return kBubbleCommandRows; }
