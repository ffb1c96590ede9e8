// A press held still, as the view follows it to show the hold's feedback.
//
// From the press on, a ring of dots grows around the point, one dot every
// kHoldMs / kRingDots. When the ring is full the press has been held long
// enough to be the context-menu gesture; the ring then stays full until the
// stylus is lifted. Straying from the point before that ends the hold.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace host::x11 {

inline constexpr std::int64_t kHoldMs = 500;
inline constexpr int kRingDots = 8;
inline constexpr int kStillDistance = 5;  // device pixels a held press may stray

class StylusHold {
 public:
  void Press(POINT point, std::int64_t nowMs);
  void Move(POINT point);
  void Lift();

  POINT Point() const { return point_; }
  // How many of the ring's dots show at `nowMs`; 0 while no press is held.
  int DotsAt(std::int64_t nowMs) const;
  // True once per hold: at the first look at or after kHoldMs.
  bool TakeGesture(std::int64_t nowMs);
  // When the ring next grows or the gesture is due; kNoDeadline when
  // nothing is coming.
  std::int64_t NextChangeMs(std::int64_t nowMs) const;

 private:
  bool holding_ = false;
  bool gestureTaken_ = false;
  POINT point_{};
  std::int64_t pressMs_ = 0;
};

}  // namespace host::x11
