/*
 * Clamps coordinates and sizes, and builds, shifts, combines and tests rectangles, with sums taken
 * in 64 bits before they narrow to int. Right and bottom edges are exclusive, and a rectangle
 * whose edges meet or cross counts as empty.
 */
#include "host/system/coordinates.h"

#include <algorithm>

namespace host {

int ClampCoordinate(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, -kCoordinateLimit, kCoordinateLimit));
}

int ClampSide(std::int64_t side) {
  return static_cast<int>(std::clamp<std::int64_t>(side, 0, kLargestSide));
}

// The far edges come from the unclamped corner, so x = kCoordinateLimit - 10 with width 100 leaves
// a width of 10.
RECT RectAt(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height) {
  return RECT{ClampCoordinate(x), ClampCoordinate(y),
              ClampCoordinate(x + std::max<std::int64_t>(width, 0)),
              ClampCoordinate(y + std::max<std::int64_t>(height, 0))};
}

RECT ClampedRect(const RECT& rect) { return ShiftedRect(rect, 0, 0); }

RECT ShiftedRect(const RECT& rect, std::int64_t dx, std::int64_t dy) {
  return RECT{ClampCoordinate(rect.left + dx), ClampCoordinate(rect.top + dy),
              ClampCoordinate(rect.right + dx), ClampCoordinate(rect.bottom + dy)};
}

// Rectangles that do not overlap give equal or crossed edges, not zeros; IsEmptyRect recognises
// the result.
RECT IntersectRects(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

RECT UnionRects(const RECT& a, const RECT& b) {
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

bool IsEmptyRect(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

bool RectContains(const RECT& rect, std::int64_t x, std::int64_t y) {
  return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

}  // namespace host
