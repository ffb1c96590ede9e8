// Drawing an icon with its transparency mask, at its own size or scaled.
#pragma once

#include "host/drawing/objects.h"

namespace host {

// Draws `icon` with its top-left corner at device (x, y), `size` pixels
// square (0: the icon's own size); false for an unknown icon.
bool DrawIconSized(Canvas& canvas, int x, int y, int size, HICON icon);

}  // namespace host
