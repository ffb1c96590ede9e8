// The rows of round shapes in whole pixels, worked out in integers: the
// host's circles need no maths library, so a start maps none.
#pragma once

#include <cstdint>

namespace host {

// The largest whole number whose square is at most `value`.
constexpr std::uint64_t IntegerSquareRoot(std::uint64_t value) {
  std::uint64_t root = 0;
  for (std::uint64_t bit = std::uint64_t{1} << 62; bit != 0; bit >>= 2) {
    if (value >= root + bit) {
      value -= root + bit;
      root = (root >> 1) + bit;
    } else {
      root >>= 1;
    }
  }
  return root;
}

// Half the square root of `value`, to the nearest whole number, halves up:
// sqrt(value) / 2 reaches k + 1/2 exactly when value >= (2k + 1)².
constexpr int RoundedHalfSquareRoot(std::uint64_t value) {
  return static_cast<int>((IntegerSquareRoot(value) + 1) / 2);
}

// Half the width of the row `offset` pixels from the centre of a circle of
// `radius`, rounded to the nearest pixel, halves up: the square root of
// radius² - offset², 0 outside the circle.
constexpr int CircleRowHalfWidth(std::int64_t radius, std::int64_t offset) {
  const std::int64_t inside = radius * radius - offset * offset;
  if (inside <= 0) return 0;
  const std::uint64_t root = IntegerSquareRoot(static_cast<std::uint64_t>(inside));
  // sqrt(inside) reaches root + 1/2 exactly when inside > root² + root.
  return static_cast<int>(root + (static_cast<std::uint64_t>(inside) > root * root + root ? 1 : 0));
}

// The same for a circle of `diameter` pixels whose rows lie between whole
// pixels' edges: row `row` (0 at the top) has its middle row + 1/2 from the
// top, so radius² - offset² is (diameter² - (2 row + 1 - diameter)²) / 4.
constexpr int DiscRowHalfWidth(std::int64_t diameter, std::int64_t row) {
  const std::int64_t offset = 2 * row + 1 - diameter;
  const std::int64_t inside = diameter * diameter - offset * offset;
  return inside <= 0 ? 0 : RoundedHalfSquareRoot(static_cast<std::uint64_t>(inside));
}

}  // namespace host
