// The stylus and the keys, as the event sources deliver them.
#pragma once

#include <cstdint>

#include "platform/windows.h"

namespace host::input {

// A press is the context-menu gesture when the stylus stays down, within
// kStillDistance device pixels of where it pressed, for kHoldMs.
inline constexpr std::int64_t kHoldMs = 500;
inline constexpr int kStillDistance = 5;

// The stylus's latest press, as the event sources delivered it.
struct StylusPress {
  bool down = false;           // the stylus still touches the screen
  bool strayed = false;        // it moved more than kStillDistance from the point
  POINT point{};               // where it pressed, in screen pixels
  std::int64_t pressedMs = 0;  // the monotonic time of the press
  std::uint64_t number = 0;    // presses since boot; 0 before the first
};
StylusPress CurrentPress();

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
// The shell's watch over presses: `consumes` sees the screen point of every
// press that no holder of the input takes, before any window does; when
// it answers true, the press goes to no window, down to its lift (a tap
// outside a notification's bubble closes it and does nothing else).
void WatchPresses(bool (*consumes)(int x, int y));
// Where the stylus last touched, in screen pixels.
POINT LastStylusPoint();
void ResetInput();

}  // namespace host::input
