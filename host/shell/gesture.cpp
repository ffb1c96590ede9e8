// SHRecognizeGesture: a modal wait on the stylus that has just pressed,
// with the ring of dots growing round the press until it is decided.
#include "host/shell/gesture_ring.h"
#include "host/system/clock.h"
#include "host/windowing/input.h"
#include "host/windowing/input_trace.h"
#include "host/windowing/modal_loop.h"
#include "platform/shell.h"

namespace host {
namespace {

using input::kHoldMs;
using input::StylusPress;

struct Hold {
  StylusPress press;
  bool decided = false;
  DWORD answer = 0;

  std::int64_t HeldMs() const { return clock::MonotonicMs() - press.pressedMs; }
};

// Lifting or straying before the hold time decides for a tap; a later
// press is another one.
void Decide(Hold& hold, GestureRing& ring) {
  const StylusPress now = input::CurrentPress();
  if (!now.down || now.strayed || now.number != hold.press.number) {
    hold.decided = true;
    return;
  }
  if (hold.HeldMs() >= kHoldMs) {
    hold.answer = GN_CONTEXTMENU;
    hold.decided = true;
    return;
  }
  ring.ShowDots(RingDotsAt(hold.HeldMs()));
}

}  // namespace
}  // namespace host

// The ring stands where the stylus pressed, whatever point the record
// carries: a tray icon's message, for one, brings no position.
DWORD SHRecognizeGesture(const SHRGINFO* info) {
  if (info == nullptr || info->cbSize != sizeof(SHRGINFO) ||
      (info->dwFlags & SHRG_RETURNCMD) == 0) {
    return 0;
  }
  host::Hold hold{host::input::CurrentPress()};
  if (!hold.press.down || hold.press.strayed) return 0;
  {
    host::GestureRing ring(hold.press.point);
    host::RunModalLoop(
        hold.decided, [&] { host::Decide(hold, ring); }, {},
        [&] { return hold.press.pressedMs + host::NextRingChangeMs(hold.HeldMs()); });
  }
  if (hold.answer == GN_CONTEXTMENU)
    host::input::TraceGesture(hold.press.point.x, hold.press.point.y);
  return hold.answer;
}
