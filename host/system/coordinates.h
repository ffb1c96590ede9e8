// Positions, sizes and rectangles as the host keeps them.
//
// A caller may pass any int as a position or a size. Every coordinate the
// host keeps lies within ±kCoordinateLimit and every side of a window or
// bitmap within kLargestSide, and these helpers work out sums and
// differences in 64 bits before they saturate, so that no value a caller
// passes overflows: a sum or difference of two kept coordinates always
// fits in an int. Every host call that takes coordinates goes through them.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace host {

inline constexpr int kCoordinateLimit = 1 << 28;
// The largest screen, window or bitmap side: no more is ever shown, and a
// backing surface of that size is all the memory the host gives one window.
inline constexpr int kLargestSide = 4096;

int ClampCoordinate(std::int64_t value);
// A size from 0 (a negative one) to kLargestSide.
int ClampSide(std::int64_t side);

// The rectangle with its top-left corner at (x, y) and the size given, each
// edge saturated; a negative size gives an empty rectangle.
RECT RectAt(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height);
// The same rectangle with every edge saturated.
RECT ClampedRect(const RECT& rect);
RECT ShiftedRect(const RECT& rect, std::int64_t dx, std::int64_t dy);

RECT IntersectRects(const RECT& a, const RECT& b);
RECT UnionRects(const RECT& a, const RECT& b);
bool IsEmptyRect(const RECT& rect);
bool RectContains(const RECT& rect, std::int64_t x, std::int64_t y);

}  // namespace host
