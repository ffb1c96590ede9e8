/*
 * Follows one press from the times its caller passes in, without a clock or timer of its own.
 * NextChangeMs tells the caller when to look again with DotsAt and TakeGesture.
 */
#include "host/events/x11_stylus_hold.h"

#include <algorithm>
#include <cstdlib>

#include "host/system/event_source.h"

namespace host::x11 {

void StylusHold::Press(POINT point, std::int64_t nowMs) {
  holding_ = true;
  gestureTaken_ = false;
  point_ = point;
  pressMs_ = nowMs;
}

// Once the gesture is decided, moving no longer undoes it.
void StylusHold::Move(POINT point) {
  if (!holding_ || gestureTaken_) return;
  // Each axis is measured alone: 5 pixels off on both still holds, 6 on either ends it.
  if (std::abs(point.x - point_.x) > kStillDistance ||
      std::abs(point.y - point_.y) > kStillDistance) {
    holding_ = false;
  }
}

void StylusHold::Lift() { holding_ = false; }

int StylusHold::DotsAt(std::int64_t nowMs) const {
  if (!holding_) return 0;
  const std::int64_t held = std::max<std::int64_t>(0, nowMs - pressMs_);
  // Held for 130 ms, 130 * 8 / 500 gives 2 dots.
  return static_cast<int>(std::min<std::int64_t>(kRingDots, held * kRingDots / kHoldMs));
}

bool StylusHold::TakeGesture(std::int64_t nowMs) {
  if (!holding_ || gestureTaken_ || nowMs - pressMs_ < kHoldMs) return false;
  // holding_ stays set, so DotsAt keeps the ring full until Lift.
  gestureTaken_ = true;
  return true;
}

// Rounds up so that the dot really shows at the time given: after 2 dots the next is due at 188
// ms, as 187 would still give 2.
std::int64_t StylusHold::NextChangeMs(std::int64_t nowMs) const {
  if (!holding_ || gestureTaken_) return kNoDeadline;
  const int dots = DotsAt(nowMs);
  if (dots >= kRingDots) return nowMs;
  // The first moment at which one dot more shows.
  return pressMs_ + ((dots + 1) * kHoldMs + kRingDots - 1) / kRingDots;
}

}  // namespace host::x11
