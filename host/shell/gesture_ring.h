// The shell's feedback while the stylus is held: a ring of dots round the
// press that grows one dot every kHoldMs / kRingDots, and is full when the
// press has been held long enough for a context menu.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace host {

inline constexpr int kRingDots = 8;

// How many of the ring's dots show after the press has been held `heldMs`.
int RingDotsAt(std::int64_t heldMs);
// The held time at which the ring next grows; kHoldMs once it is full.
std::int64_t NextRingChangeMs(std::int64_t heldMs);

// The ring on the device screen: a top-most window of the shell over the
// press that shows the screen as it was under it, with the dots on top, so
// that screenshots have it too. It goes when the object does.
class GestureRing {
 public:
  explicit GestureRing(POINT center);
  ~GestureRing();
  GestureRing(const GestureRing&) = delete;
  GestureRing& operator=(const GestureRing&) = delete;

  void ShowDots(int dots);

 private:
  HWND window_{};
};

}  // namespace host
