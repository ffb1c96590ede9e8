// The device clock: local time and the monotonic clock that timers run on.
//
// Real: local time from the system clock and time zone (so faketime works),
// timers on CLOCK_MONOTONIC. Virtual (scripted tests): both start where the
// test says and move only when the scripted event source moves them.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace host::clock {

// Milliseconds of the monotonic clock; the virtual clock starts at 0.
std::int64_t MonotonicMs();

void UseRealClock();
// Local time is localStart at virtual monotonic time 0 and runs with it.
void UseVirtualClock(const SYSTEMTIME& localStart);
bool IsVirtual();
// Moves virtual time forward to `ms` (never back); local time moves with it.
void AdvanceVirtualTo(std::int64_t ms);
// Sets the virtual local time as a user sets the device clock (also back);
// the monotonic clock is not touched.
void SetVirtualLocalTime(const SYSTEMTIME& localNow);

// What GetLocalTime answers: wYear..wMilliseconds with wDayOfWeek filled.
SYSTEMTIME LocalTime();

}  // namespace host::clock
