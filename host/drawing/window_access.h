// What the drawing side of the host needs to know of windows: declared here,
// answered by the window system (host/windowing/paint.cpp).
#pragma once

#include <vector>

#include "host/drawing/surface.h"
#include "platform/types.h"

namespace host {

// Where a window's client area lives: child windows draw into the backing
// surface of their top-level window, at their offset inside it.
struct DrawTarget {
  Surface* surface = nullptr;
  int originX = 0;  // client (0,0) inside the surface
  int originY = 0;
  int width = 0;  // client size
  int height = 0;
  int screenX = 0;  // client (0,0) on the screen
  int screenY = 0;
};
bool WindowDrawTarget(HWND window, DrawTarget* target);

// Where nobody watches the screen, the windows' paints wait until the screen
// is composed: this has every window paint what is due. Nothing where the
// screen is watched, whose paints the message loop delivers.
void PaintWhatTheScreenWaitsFor();

// Visible top-level windows, bottom of the z-order first (top-most last),
// into `windows` (emptied first; its room is reused).
void ListVisibleTopLevelWindows(std::vector<HWND>* windows);
// A top-level window's backing surface and its screen position.
const Surface* TopLevelSurface(HWND window, int* screenX, int* screenY);

}  // namespace host
