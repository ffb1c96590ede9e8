#include "app/app_state.h"
#include "app/commands.h"
#include "app/dispatch_rows.h"
#include "connection/connect.h"
#include "platform/shell_services.h"

namespace {

void OnToggleConnection(HWND, UINT) { ToggleConnection(); }

// A disconnect only, never a connect: offline the warning has no such
// button, and the command does nothing.
void OnPlanWarningDisconnect(HWND, UINT) {
  if (!appState.traffic.online) return;
  ClosePlanWarning();
  DisconnectTarget();
}

// The bubble's second button, the menu's first item and the plan warning's
// Disconnect.
constexpr CommandRow kConnectionCommandRows[] = {
    {kCommandBubbleConnect, OnToggleConnection},
    {kCommandToggleConnection, OnToggleConnection},
    {kCommandPlanWarningDisconnect, OnPlanWarningDisconnect},
};

}  // namespace

std::span<const CommandRow> ConnectionCommandRows() { return kConnectionCommandRows; }
