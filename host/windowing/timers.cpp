// SetTimer/KillTimer and the WM_TIMER messages they lead to.
#include "host/windowing/timers.h"

#include <algorithm>
#include <vector>

#include "host/system/clock.h"
#include "host/windowing/device_windows.h"
#include "host/windowing/window_store.h"

namespace host::timers {

namespace {

// The device never runs a timer faster than this.
constexpr UINT kShortestPeriodMs = 10;

// A timer is known by its window and id together; dueMs is a point on the monotonic clock, not a
// span.
struct Timer {
  HWND window{};
  UINT id = 0;
  UINT periodMs = 0;
  TIMERPROC callback = nullptr;
  std::int64_t dueMs = 0;
};

// Zero means that no fixed period is set and each timer keeps the one it asked for.
UINT& FixedPeriodMs() {
  static UINT periodMs = 0;
  return periodMs;
}

std::vector<Timer>& Timers() {
  static std::vector<Timer> timers;
  return timers;
}

// The pointer leads into the vector, so it holds only until a timer is added or erased.
Timer* FindTimer(HWND window, UINT id) {
  for (Timer& timer : Timers()) {
    if (timer.window == window && timer.id == id) return &timer;
  }
  return nullptr;
}

// Thread timers (no window) get ids of their own, never 0.
UINT FreeThreadTimerId() {
  // Takes the lowest free id: with 1 and 3 in use it gives 2, so the id of a killed timer comes
  // back.
  UINT id = 1;
  while (FindTimer(HWND{}, id)) ++id;
  return id;
}

}  // namespace

// The answer may already lie in the past, when a timer is due but has not been taken.
std::int64_t NextDue(const messages::Filter& filter) {
  std::int64_t next = kNoDeadline;
  for (const Timer& timer : Timers()) {
    if (messages::WindowPasses(filter, timer.window)) next = std::min(next, timer.dueMs);
  }
  return next;
}

bool TakeDueTimer(const messages::Filter& filter, bool take, MSG* message) {
  if (!messages::MessagePasses(filter, WM_TIMER)) return false;
  std::int64_t now = clock::MonotonicMs();
  for (Timer& timer : Timers()) {
    // The first due timer in list order is taken, not the one that has waited longest.
    if (timer.dueMs > now || !messages::WindowPasses(filter, timer.window)) continue;
    *message = MSG{timer.window,
                   WM_TIMER,
                   timer.id,
                   reinterpret_cast<LPARAM>(timer.callback),
                   static_cast<DWORD>(now),
                   {}};
    // A period of 100 due at 1000 but taken at 1350 is next due at 1450. A peek leaves dueMs
    // alone, so the same timer is found again.
    if (take) timer.dueMs = now + timer.periodMs;
    return true;
  }
  return false;
}

void KillTimersOf(HWND window) {
  std::erase_if(Timers(), [window](const Timer& timer) { return timer.window == window; });
}

void ResetTimers() { Timers().clear(); }

}  // namespace host::timers

// Applies to later SetTimer calls only; running timers keep their period until they are set again.
void host::RunEveryTimerAt(UINT periodMs) { host::timers::FixedPeriodMs() = periodMs; }

using host::timers::FindTimer;
using host::timers::Timer;

UINT SetTimer(HWND window, UINT timerId, UINT elapseMs, TIMERPROC callback) {
  if (window != HWND{} && !host::windows::FindWindowRecord(window)) return 0;
  if (window == HWND{} && !callback) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The caller's id is ignored without a window, so such a call always adds a new timer.
  if (window == HWND{}) timerId = host::timers::FreeThreadTimerId();
  const UINT asked = host::timers::FixedPeriodMs() != 0 ? host::timers::FixedPeriodMs() : elapseMs;
  // The shortest period also bounds a fixed one: 3 or 5 from either source becomes 10.
  UINT period = std::max(asked, host::timers::kShortestPeriodMs);
  std::int64_t due = host::clock::MonotonicMs() + period;
  if (Timer* existing = FindTimer(window, timerId)) {
    // Setting a running timer again starts its period afresh.
    *existing = Timer{window, timerId, period, callback, due};
  } else {
    host::timers::Timers().push_back(Timer{window, timerId, period, callback, due});
  }
  // Success is nonzero even for a window's timer of id 0.
  return timerId == 0 ? 1 : timerId;
}

BOOL KillTimer(HWND window, UINT timerId) {
  if (!FindTimer(window, timerId)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // SetTimer replaces a timer with the same window and id, so at most one entry goes.
  std::erase_if(host::timers::Timers(), [window, timerId](const Timer& timer) {
    return timer.window == window && timer.id == timerId;
  });
  return TRUE;
}

// The cast keeps the low 32 bits, so the count wraps to 0 after about 49.7 days.
DWORD GetTickCount() { return static_cast<DWORD>(host::clock::MonotonicMs()); }
