// Positions, sizes and rectangles as the host keeps them.
//
// A caller may pass any int as a position or a size. Every coordinate the
// host keeps lies within ±kCoordinateLimit and every side of a window or
// bitmap within kLargestSide, and these helpers work out sums and
// differences in 64 bits before they saturate, so that no value a caller
// passes overflows: a sum or difference of two kept coordinates always
// fits in an int. Every host call that takes coordinates goes through them;
// they are inline, as every drawing call works out several of them.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/types.h"

namespace host {

inline constexpr int kCoordinateLimit = 1 << 28;
// The largest screen, window or bitmap side: no more is ever shown, and a
// backing surface of that size is all the memory the host gives one window.
inline constexpr int kLargestSide = 4096;

inline int ClampCoordinate(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, -kCoordinateLimit, kCoordinateLimit));
}

// A size from 0 (a negative one) to kLargestSide.
inline int ClampSide(std::int64_t side) {
  return static_cast<int>(std::clamp<std::int64_t>(side, 0, kLargestSide));
}

// The rectangle with its top-left corner at (x, y) and the size given, each
// edge saturated; a negative size gives an empty rectangle.
inline RECT RectAt(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height) {
  return RECT{ClampCoordinate(x), ClampCoordinate(y),
              ClampCoordinate(x + std::max<std::int64_t>(width, 0)),
              ClampCoordinate(y + std::max<std::int64_t>(height, 0))};
}

inline RECT ShiftedRect(const RECT& rect, std::int64_t dx, std::int64_t dy) {
  return RECT{ClampCoordinate(rect.left + dx), ClampCoordinate(rect.top + dy),
              ClampCoordinate(rect.right + dx), ClampCoordinate(rect.bottom + dy)};
}

// The same rectangle with every edge saturated.
inline RECT ClampedRect(const RECT& rect) { return ShiftedRect(rect, 0, 0); }

inline RECT IntersectRects(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

inline RECT UnionRects(const RECT& a, const RECT& b) {
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

inline bool IsEmptyRect(const RECT& rect) {
  return rect.right <= rect.left || rect.bottom <= rect.top;
}

inline bool RectContains(const RECT& rect, std::int64_t x, std::int64_t y) {
  return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

}  // namespace host
