// Icons drawn through their colour and mask pixels, scaled by area averaging
// where a smaller picture is asked for (the tray's icons).
#include "host/drawing/icon_drawing.h"

#include <algorithm>
#include <vector>

#include "host/drawing/icon_access.h"

namespace host {
namespace {

// The icon's pixels covering one target pixel, averaged over the opaque ones;
// a target pixel is drawn when at least half of what it covers is opaque.
bool AveragePixel(const Surface& colour, const std::vector<bool>& mask, int size, int tx, int ty,
                  std::uint32_t* pixel) {
  const int x0 = tx * colour.width / size, x1 = std::max(x0 + 1, (tx + 1) * colour.width / size);
  const int y0 = ty * colour.height / size, y1 = std::max(y0 + 1, (ty + 1) * colour.height / size);
  unsigned red = 0, green = 0, blue = 0, opaque = 0, all = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      ++all;
      if (mask[static_cast<std::size_t>(y) * colour.width + x]) continue;
      const std::uint32_t value = colour.At(x, y);
      red += (value >> 16) & 0xFF;
      green += (value >> 8) & 0xFF;
      blue += value & 0xFF;
      ++opaque;
    }
  }
  if (opaque * 2 < all) return false;
  *pixel = ((red / opaque) << 16) | ((green / opaque) << 8) | (blue / opaque);
  return true;
}

}  // namespace

bool DrawIconSized(Canvas& canvas, int x, int y, int size, HICON icon) {
  // Kept from call to call: the taskbar draws its icons at every paint, and
  // copying into room already there takes nothing from the heap.
  static Surface colour;
  static std::vector<bool> mask;
  if (!IconPixels(icon, &colour, &mask) || colour.width == 0) return false;
  if (size <= 0) size = colour.width;
  size = ClampSide(size);
  const RECT square =
      RectAt(std::int64_t{x} + canvas.originX, std::int64_t{y} + canvas.originY, size, size);
  const RECT shown = IntersectRects(square, canvas.clip);
  RECT drawn{canvas.clip.right, canvas.clip.bottom, canvas.clip.left, canvas.clip.top};
  for (int sy = shown.top; sy < shown.bottom; ++sy) {
    for (int sx = shown.left; sx < shown.right; ++sx) {
      std::uint32_t pixel = 0;
      if (!AveragePixel(colour, mask, size, sx - square.left, sy - square.top, &pixel)) continue;
      canvas.surface->At(sx, sy) = pixel;
      drawn = RECT{std::min(drawn.left, sx), std::min(drawn.top, sy), std::max(drawn.right, sx + 1),
                   std::max(drawn.bottom, sy + 1)};
    }
  }
  DamageCanvas(canvas, drawn);
  return true;
}

}  // namespace host
