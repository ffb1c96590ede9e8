// A record of the input that the view delivers, for a person or a test to
// see where each press and key went, and of the holds that the shell's
// gesture recognition took for a context menu.
//
// While WENLOX_INPUT_TRACE names a file, one line per event is appended to
// it: the kind, the screen point, the class of the window that received it
// ("-" when it was dropped) and the point in that window's client area.
//
//   stylus down 130 13 WENLOX 14 13
//   stylus move 131 13 WENLOX 15 13
//   stylus up 131 13 WENLOX 15 13
//   key down 65 WENLOX                  (the virtual key)
//   gesture contextmenu 130 13          (a press held still long enough,
//                                        where it pressed)
#pragma once

#include "platform/types.h"

namespace host::input {

void TraceStylus(UINT message, int x, int y, HWND receiver);
void TraceKey(UINT virtualKey, bool down, HWND receiver);
void TraceGesture(int x, int y);

}  // namespace host::input
