// The device screen: its size, its composition from the windows, its damage.
#pragma once

#include <vector>

#include "host/drawing/surface.h"
#include "platform/types.h"

namespace host {

void SetScreenSize(int width, int height);
int ScreenWidth();
int ScreenHeight();
// What the device's own windows and fonts scale by: 2 on a screen wider
// than 320 pixels, else 1.
int ScreenScale();

// The screen as the user sees it: the backdrop, then every visible top-level
// window's backing surface at its position, bottom of the z-order first.
// It is kept from one call to the next, and only the areas damaged since
// are composed again; the surface holds until the next call.
const Surface& ComposeScreen();

// An area of the screen changed (screen pixels): it is composed again and
// is among the changes that the next take answers.
void DamageScreen(const RECT& area);
// The areas that changed since the last take, into `taken` (which the call
// empties first; its room is reused, so that a take costs no allocation).
void TakeScreenDamage(std::vector<RECT>* taken);

}  // namespace host
