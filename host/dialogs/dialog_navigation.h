// The order of a dialog's controls and how the keys move through them.
#pragma once

#include <vector>

#include "platform/windows.h"

namespace host::dialogs {

// The dialog's control with this id; none when it has none (the last error
// is not touched).
HWND ItemOf(HWND dialog, int id);
// The dialog's controls in template order.
std::vector<HWND> ControlsOf(HWND dialog);
// The first control that Tab stops at (visible, enabled, WS_TABSTOP); none
// when there is no such control.
HWND FirstTabStop(HWND dialog);
// The controls of the control's group: from the nearest WS_GROUP control at
// or before it up to the next WS_GROUP control.
std::vector<HWND> GroupOf(HWND control);

// The dialog manager's keys, for a key message aimed at the dialog or one
// of its controls: Tab and Shift+Tab move along the tab stops, Enter sends
// IDOK and Escape IDCANCEL, the arrows move within the group unless the
// focused control wants them. True when the key was taken.
bool TakeDialogKey(HWND dialog, const MSG& message);

}  // namespace host::dialogs
