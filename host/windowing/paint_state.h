// The paint state of a window: the part waiting for WM_PAINT.
#pragma once

#include "platform/types.h"

namespace host {

// The part of the client area waiting for a paint; false when none.
bool WindowUpdateRect(HWND window, RECT* rect);
// Whether an InvalidateRect of the waiting part asked for erasing.
bool WindowEraseRequested(HWND window);
void ValidateWindow(HWND window);

}  // namespace host
