// The controls of a window in the order they were made, and the groups
// that WS_GROUP marks among them: an automatic radio button clears the
// others of its group, and the dialog manager's arrows move within one.
#pragma once

#include <vector>

#include "platform/windows.h"

namespace host::controls {

// The window's controls in the order they were made (a dialog's: template
// order).
std::vector<HWND> ControlsOf(HWND parent);
// The controls of the control's group: from the nearest WS_GROUP control at
// or before it up to the next WS_GROUP control.
std::vector<HWND> GroupOf(HWND control);

}  // namespace host::controls
