// A picture of the composed screen, as the user sees it.
#pragma once

#include <string>

#include "host/drawing/surface.h"

namespace host {

// Writes a surface as an 8-bit RGB PNG file, which replaces the file at
// `path` whole (host/system/regular_files.h); false when it cannot be written.
bool WriteSurfacePng(const Surface& surface, const std::string& path);

// Writes the composed screen as a PNG file, screen.png at the root of the
// device's files; false when it cannot be written.
bool WriteScreenshot();

}  // namespace host
