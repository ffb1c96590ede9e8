// A press held still: the ring that grows while it is held, and the
// context-menu gesture when it has been held long enough.
#include <gtest/gtest.h>

#include "host/system/event_source.h"
#include "host/events/x11_stylus_hold.h"

namespace {

using host::x11::kHoldMs;
using host::x11::kRingDots;
using host::x11::StylusHold;

// A press time other than zero shows that times are measured from the press.
constexpr std::int64_t kPressMs = 1000;

TEST(StylusHold, TheRingGrowsOneDotAtATimeUntilTheHoldIsLongEnough) {
  StylusHold hold;
  hold.Press(POINT{50, 60}, kPressMs);
  // Eight dots spread over 500 ms come 62.5 ms apart, and a dot shows only once its time is fully
  // reached: at 62 ms there is none, at 63 ms one. Past the full hold the count stays at eight.
  const struct {
    std::int64_t heldMs;
    int dots;
  } cases[] = {{0, 0},   {62, 0},  {63, 1},  {125, 2}, {250, 4},
               {437, 6}, {499, 7}, {500, 8}, {5000, 8}};
  for (const auto& moment : cases) {
    EXPECT_EQ(hold.DotsAt(kPressMs + moment.heldMs), moment.dots) << moment.heldMs << " ms";
  }
}

TEST(StylusHold, EachDotAndTheGestureAreDueWhenTheyShow) {
  StylusHold hold;
  hold.Press(POINT{50, 60}, kPressMs);
  std::int64_t now = kPressMs;
  for (int dots = 1; dots <= kRingDots; ++dots) {
    // Each answer is fed back in as the current time, so the call must give a moment strictly
    // later than the one passed. One millisecond earlier the ring still has a dot less.
    now = hold.NextChangeMs(now);
    EXPECT_EQ(hold.DotsAt(now), dots);
    EXPECT_EQ(hold.DotsAt(now - 1), dots - 1);
  }
  EXPECT_EQ(now, kPressMs + kHoldMs);
  EXPECT_TRUE(hold.TakeGesture(now));
  // With the ring full and the gesture taken, nothing is left to wait for.
  EXPECT_EQ(hold.NextChangeMs(now), host::kNoDeadline);
}

TEST(StylusHold, TheGestureComesOncePerHoldAndNotBeforeItsTime) {
  StylusHold hold;
  hold.Press(POINT{50, 60}, kPressMs);
  EXPECT_FALSE(hold.TakeGesture(kPressMs + kHoldMs - 1));
  // Asking late still yields the gesture, but taking it uses it up for this hold.
  EXPECT_TRUE(hold.TakeGesture(kPressMs + kHoldMs + 40));
  EXPECT_FALSE(hold.TakeGesture(kPressMs + kHoldMs + 80));
  EXPECT_EQ(hold.Point().x, 50);
  EXPECT_EQ(hold.Point().y, 60);

  hold.Lift();
  hold.Press(POINT{10, 10}, 9000);
  EXPECT_TRUE(hold.TakeGesture(9000 + kHoldMs)) << "a new press is a new hold";
}

TEST(StylusHold, StrayingOrLiftingEndsTheHold) {
  const struct {
    // The stylus may stray 5 pixels on each axis, so (45,65) still holds although both axes moved.
    // Six pixels on either axis end the hold.
    POINT movedTo;
    bool stillHeld;
  } cases[] = {{{55, 60}, true}, {{45, 65}, true}, {{56, 60}, false}, {{50, 54}, false}};
  for (const auto& move : cases) {
    StylusHold hold;
    hold.Press(POINT{50, 60}, kPressMs);
    hold.Move(move.movedTo);
    EXPECT_EQ(hold.TakeGesture(kPressMs + kHoldMs), move.stillHeld)
        << "moved to " << move.movedTo.x << "," << move.movedTo.y;
    EXPECT_EQ(hold.DotsAt(kPressMs + kHoldMs) > 0, move.stillHeld);
  }
  StylusHold lifted;
  lifted.Press(POINT{50, 60}, kPressMs);
  lifted.Lift();
  EXPECT_FALSE(lifted.TakeGesture(kPressMs + kHoldMs));
  // Without the lift, 300 ms would show four dots.
  EXPECT_EQ(lifted.DotsAt(kPressMs + 300), 0);
  EXPECT_EQ(lifted.NextChangeMs(kPressMs + 300), host::kNoDeadline);
}

TEST(StylusHold, OnceTheGestureIsDecidedTheRingStaysFullUntilTheLift) {
  StylusHold hold;
  hold.Press(POINT{50, 60}, kPressMs);
  ASSERT_TRUE(hold.TakeGesture(kPressMs + kHoldMs));
  // Before the gesture a move this far would end the hold; afterwards only the lift clears the
  // ring.
  hold.Move(POINT{120, 200});
  EXPECT_EQ(hold.DotsAt(kPressMs + 2 * kHoldMs), kRingDots);
  hold.Lift();
  EXPECT_EQ(hold.DotsAt(kPressMs + 2 * kHoldMs), 0);
}

}  // namespace
