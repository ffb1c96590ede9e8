// The rows of the host's circles (radio buttons, the hold's ring of dots)
// are worked out in integers: each must be the row that the square root and
// rounding to the nearest, halves up, give, so that no pixel moves.
#include "host/drawing/round_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

TEST(RoundShapes, IntegerSquareRootAtAndAroundEverySquare) {
  for (std::uint64_t root = 0; root < 3000; ++root) {
    EXPECT_EQ(host::IntegerSquareRoot(root * root), root);
    if (root > 0) EXPECT_EQ(host::IntegerSquareRoot(root * root - 1), root - 1);
  }
  EXPECT_EQ(host::IntegerSquareRoot(UINT64_MAX), 4294967295u);
}

TEST(RoundShapes, HalfSquareRootsRoundedAsLroundDoes) {
  for (std::uint64_t value = 0; value < 200000; ++value) {
    ASSERT_EQ(host::RoundedHalfSquareRoot(value),
              std::lround(std::sqrt(static_cast<double>(value)) / 2))
        << value;
  }
}

TEST(RoundShapes, CircleRowsAsTheSquareRootRoundsThem) {
  for (int radius = 0; radius <= 200; ++radius) {
    for (int offset = -radius - 1; offset <= radius + 1; ++offset) {
      const int inside = radius * radius - offset * offset;
      const long expected = inside <= 0 ? 0 : std::lround(std::sqrt(inside));
      ASSERT_EQ(host::CircleRowHalfWidth(radius, offset), expected)
          << "radius " << radius << ", offset " << offset;
    }
  }
}

TEST(RoundShapes, DiscRowsAsTheSquareRootRoundsThem) {
  for (int diameter = 1; diameter <= 400; ++diameter) {
    const double radius = diameter / 2.0;
    for (int row = 0; row < diameter; ++row) {
      const double offset = row + 0.5 - radius;
      const long expected =
          std::lround(std::sqrt(std::max(0.0, radius * radius - offset * offset)));
      ASSERT_EQ(host::DiscRowHalfWidth(diameter, row), expected)
          << "diameter " << diameter << ", row " << row;
    }
  }
}

}  // namespace
