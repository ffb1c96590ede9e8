// Reading the display off the composed screen, and what it should show.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/drawing/surface.h"
#include "platform/types.h"

namespace harness {

// The pixels of a screen area, from the composed screen.
host::Surface ScreenArea(const RECT& area);
// The screen's column x, rows 0 to height - 1.
std::vector<std::uint32_t> ScreenColumn(int x, int height);

struct DisplayLines {
  std::u16string upper;
  std::u16string lower;
  bool bold = false;
};

// The display drawn independently: the background column repeated across,
// the lower line centred at the bottom and the upper line centred at the
// top, white, in the system font at 13 × scale pixels.
host::Surface ExpectedDisplay(const std::vector<std::uint32_t>& backgroundColumn, int scale,
                              const DisplayLines& lines);

// Pixels that differ from the background of their row.
int InkPixels(const host::Surface& picture, const std::vector<std::uint32_t>& backgroundColumn);

}  // namespace harness
