// A 32-bit pixel surface: the backing store of windows, bitmaps and the screen.
#pragma once

#include <cstdint>
#include <vector>

#include "host/system/coordinates.h"

namespace host {

// The memory the host gives the windows' backing surfaces, and again the
// bitmaps, in pixels: four of the largest screens.
// Beyond it, making or growing one fails as on a device out of memory.
inline constexpr std::uint64_t kPixelBudget = std::uint64_t{4} * kLargestSide * kLargestSide;

// Pixels are 0x00RRGGBB, rows top to bottom.
struct Surface {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  void Resize(int newWidth, int newHeight, std::uint32_t fill = 0) {
    width = newWidth < 0 ? 0 : newWidth;
    height = newHeight < 0 ? 0 : newHeight;
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
  }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  std::uint32_t At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
  std::uint32_t& At(int x, int y) {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

}  // namespace host
