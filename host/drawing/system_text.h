// Measuring text in the system font, as the device's own windows lay out.
#pragma once

#include <string>

#include "platform/gdi.h"

namespace host {

// The extent that DrawTextW with `format` (DT_CALCRECT added) gives the text
// in the system font, starting from a rectangle `width` wide at the origin.
RECT MeasureSystemText(const std::u16string& text, int width, UINT format);

}  // namespace host
