// A stand-in for the program's display window, for tests and benchmarks
// that poll without the whole program: it takes the poll's show, hide and
// repaint requests, which the test reads back from the host.
#pragma once

#include "platform/types.h"

namespace harness {

// A visible popup of the display's size at the screen's top-left corner,
// with the default window procedure, made on the booted device for
// `instance`; it is the program's main window from then on.
HWND MakeStandInDisplay(HINSTANCE instance);

}  // namespace harness
