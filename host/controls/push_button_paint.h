// How the device's own windows draw a push button: a dark frame, a light
// grey face with a lit top-left and a shaded bottom-right edge, and the
// label centred in the system font; pressed, the face darkens.
#pragma once

#include <string>

#include "platform/gdi.h"

namespace host {

void PaintPushButton(HDC dc, const RECT& rect, const std::u16string& label, bool pressed = false);

}  // namespace host
