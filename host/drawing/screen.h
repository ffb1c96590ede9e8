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
Surface ComposeScreen();

// Areas of the screen that changed since the last take (screen pixels).
void DamageScreen(const RECT& area);
std::vector<RECT> TakeScreenDamage();

}  // namespace host
