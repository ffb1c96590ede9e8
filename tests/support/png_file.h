// Reading the PNG pictures that the host writes.
#pragma once

#include <string>

#include "host/drawing/surface.h"

namespace harness {

// Decodes a PNG file into 0x00RRGGBB pixels; an empty surface when the file
// is missing, not a PNG or not complete yet.
host::Surface ReadPng(const std::string& path);

}  // namespace harness
