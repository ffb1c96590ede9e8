// A dialog's items and how the dialog manager's keys move through them.
#pragma once

#include "platform/windows.h"

namespace host::dialogs {

// The dialog's control with this id; none when it has none (the last error
// is not touched).
HWND ItemOf(HWND dialog, int id);
// The first control that Tab stops at (visible, enabled, WS_TABSTOP); none
// when there is no such control.
HWND FirstTabStop(HWND dialog);

// The dialog manager's keys, for a key message aimed at the dialog or one
// of its controls: Tab and Shift+Tab move along the tab stops, Enter sends
// IDOK and Escape IDCANCEL, the arrows move within the group unless the
// focused control wants them. True when the key was taken.
bool TakeDialogKey(HWND dialog, const MSG& message);

}  // namespace host::dialogs
