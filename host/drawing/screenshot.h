// A picture of the composed screen, as the user sees it.
#pragma once

#include <string>
#include <vector>

#include "host/drawing/surface.h"

namespace host {

// Writes a surface as an 8-bit RGB PNG file, which replaces the file at
// `path` whole (host/system/regular_files.h); false when it cannot be written.
bool WriteSurfacePng(const Surface& surface, const std::string& path);
// Writes a picture with transparent pixels (an icon: `transparent` row by
// row, as many as the surface has pixels) as an 8-bit RGBA PNG file.
bool WriteTransparentPng(const Surface& surface, const std::vector<bool>& transparent,
                         const std::string& path);

// Where screenshots go unless asked otherwise: screen.png at the root of the
// device's files; empty without a usable home.
std::string DefaultScreenshotPath();

// Writes the composed screen as a PNG file, making the folders on the way;
// false when it cannot be written.
bool WriteScreenshot(const std::string& path = DefaultScreenshotPath());
// What brings the screen up to date before a screenshot is composed: the
// shell's clock, which keeps no time of its own while nobody watches the
// screen. None: nothing.
void SetBeforeScreenshot(void (*bringUpToDate)());

}  // namespace host
