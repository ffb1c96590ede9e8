// What the drawing side of the host needs to know of icons.
#pragma once

#include <vector>

#include "host/drawing/surface.h"
#include "platform/types.h"

namespace host {

// The icon's colours and its mask, row by row (true = transparent; the
// colour of a transparent pixel is 0). False for an unknown icon.
bool IconPixels(HICON icon, Surface* colour, std::vector<bool>* mask);

}  // namespace host
