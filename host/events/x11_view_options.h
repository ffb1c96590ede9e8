// What the view's window is like: its zoom and its title.
#pragma once

#include <string>

namespace host::x11 {

inline constexpr int kLargestZoom = 8;

// Window pixels per device pixel: `setting` (WENLOX_ZOOM) when it is a whole
// number from 1 to kLargestZoom, else 2 for screens up to 320 pixels wide
// and 1 for wider ones. A setting that is given but not such a number is
// reported on standard error.
int ViewZoom(int screenWidth, const char* setting);

// "Wenlox — Pocket PC 240x320", in UTF-8.
std::string ViewTitle(int screenWidth, int screenHeight);

}  // namespace host::x11
