// The stylus and the keys, as the event sources deliver them.
#pragma once

#include "platform/windows.h"

namespace host::input {

// A stylus event (WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP) at screen
// pixels. It is posted in client coordinates to the window under the point,
// except that once pressed the stylus belongs to the window it pressed until
// it is lifted. Disabled windows get nothing. Answers the window it was
// posted to, null when it was dropped.
HWND DeliverStylus(UINT message, int x, int y);
// A key going down or up, posted to the focused window, else the foreground
// window; dropped when there is neither. Answers the window it was posted
// to, null when it was dropped.
HWND DeliverKey(UINT virtualKey, bool down);
// GetKeyState follows the key messages as the thread takes them, so a
// handler sees the keys as they were when its message was made.
void NoteKeyTaken(const MSG& message);
// While a window holds the input, the stylus and the keys go to it alone,
// wherever the stylus touches (its coordinates may then lie outside the
// window) and whichever window has the focus: the device's menus hold it
// while they are open. Null lets it go.
void HoldInput(HWND window);
// Where the stylus last touched, in screen pixels.
POINT LastStylusPoint();
void ResetInput();

}  // namespace host::input
