// The timers of windows, made into WM_TIMER only when the thread asks for a
// message and nothing else is queued. Internal to the host's message files.
#pragma once

#include <cstdint>

#include "host/system/event_source.h"
#include "host/windowing/message_filter.h"

namespace host::timers {

// The monotonic time at which the next timer that passes the filter falls
// due; kNoDeadline when there is none.
std::int64_t NextDue(const messages::Filter& filter = {});
// A timer that is due and passes the filter, as its WM_TIMER message. When
// taken (not only peeked), its next period starts now: a thread that was
// busy for several periods sees one tick, not one per period.
bool TakeDueTimer(const messages::Filter& filter, bool take, MSG* message);
void KillTimersOf(HWND window);
void ResetTimers();

}  // namespace host::timers
