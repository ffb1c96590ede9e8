// The ring of dots that grows while a press is held: one dot at a time,
// full when the press has been held long enough for a context menu.
#include "host/shell/gesture_ring.h"

#include <gtest/gtest.h>

#include "host/windowing/input.h"

namespace {

using host::kRingDots;
using host::NextRingChangeMs;
using host::RingDotsAt;
using host::input::kHoldMs;

TEST(GestureRing, TheRingGrowsOneDotAtATimeUntilTheHoldIsLongEnough) {
  const struct {
    std::int64_t heldMs;
    int dots;
  } cases[] = {{-5, 0},  {0, 0},   {62, 0},  {63, 1},  {125, 2},
               {250, 4}, {437, 6}, {499, 7}, {500, 8}, {5000, 8}};
  for (const auto& moment : cases) {
    EXPECT_EQ(RingDotsAt(moment.heldMs), moment.dots) << moment.heldMs << " ms";
  }
}

TEST(GestureRing, EachDotIsDueWhenItShowsAndTheLastAtTheHoldTime) {
  std::int64_t held = 0;
  for (int dots = 1; dots <= kRingDots; ++dots) {
    held = NextRingChangeMs(held);
    EXPECT_EQ(RingDotsAt(held), dots);
    EXPECT_EQ(RingDotsAt(held - 1), dots - 1);
  }
  EXPECT_EQ(held, kHoldMs);
  EXPECT_EQ(NextRingChangeMs(held), kHoldMs) << "a full ring waits for nothing more";
}

}  // namespace
