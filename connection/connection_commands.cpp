#include "app/commands.h"
#include "app/dispatch_rows.h"
#include "connection/connect.h"

namespace {

void OnToggleConnection(HWND, UINT) { ToggleConnection(); }

// The bubble's second button and the menu's first item.
constexpr CommandRow kConnectionCommandRows[] = {
    {kCommandBubbleConnect, OnToggleConnection},
    {kCommandToggleConnection, OnToggleConnection},
};

}  // namespace

std::span<const CommandRow> ConnectionCommandRows() { return kConnectionCommandRows; }
