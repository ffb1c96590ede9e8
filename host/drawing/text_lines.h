// Measuring and drawing one line of text in a font: glyphs placed along the
// baseline, their grey levels blended into the surface in the text colour.
#pragma once

#include <cstdint>
#include <string_view>

#include "host/drawing/font_faces.h"
#include "host/drawing/surface.h"

namespace host {

// The advance of the whole line, in pixels.
int LineWidth(ScaledFont& font, std::u32string_view line);

// Draws the line with its cell's top-left corner at surface (x, top), only
// inside `clip`; answers the box of the pixels it changed (empty if none).
RECT DrawLine(ScaledFont& font, Surface& surface, const RECT& clip, int x, int top,
              std::u32string_view line, std::uint32_t pixel);

}  // namespace host
