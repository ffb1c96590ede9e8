// The real program's X11 view as the X server shows it: the window's size
// and picture, and where it differs from the device's screen at a zoom.
//
// Include this header last: Xlib's macros (None, Bool, Status) would clash
// with the names of the headers after it.
#pragma once

#include "host/drawing/surface.h"
#include "platform/types.h"

// Last: Xlib's macros would clash with the names above.
#include <X11/Xlib.h>

namespace harness {

struct PixelSize {
  int width = 0;
  int height = 0;
};

PixelSize WindowSize(Display* display, Window window);
// What the window shows, as the X server has it; empty when it cannot be
// read.
host::Surface WindowPicture(Display* display, Window window);

// Window pixels that differ from the screen's pixel under them, and where;
// -1 pixels when the window is not the screen's size at the zoom.
struct Difference {
  int pixels = 0;
  RECT bounds{0x7FFF, 0x7FFF, -1, -1};
};
Difference CompareWithScreen(const host::Surface& window, const host::Surface& screen, int zoom);

}  // namespace harness
