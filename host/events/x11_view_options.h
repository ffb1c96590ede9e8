// What the view's window is like: its zoom and its title.
#pragma once

#include <string>

namespace host::x11 {

inline constexpr int kLargestZoom = 8;

// Window pixels per device pixel: `setting` (WENLOX_ZOOM) when it is a whole
// number from 1 to kLargestZoom, else 2 for screens up to 320 pixels wide
// and 1 for wider ones. A setting that is given but not such a number is
// reported on standard error; an empty one counts as not given.
int ViewZoom(int screenWidth, const char* setting);

struct Size {
  int width = 0;
  int height = 0;
};

// The largest zoom up to `zoom` at which the device screen fits the X
// screen, and at least 1; a zoom made smaller is noted on standard error.
int ZoomThatFits(int zoom, Size device, Size display);

// The zoom that a window of `window` pixels shows the device screen at,
// once the user has resized it: as much as fits, from 1 to kLargestZoom.
int ZoomOfWindow(Size window, Size device);

// "Wenlox — Pocket PC 240x320", in UTF-8.
std::string ViewTitle(int screenWidth, int screenHeight);

}  // namespace host::x11
