// Nested message loops of the device's own modal things (message boxes,
// menus, dialogs, gesture recognition), on the one thread.
#pragma once

#include <cstdint>
#include <functional>

#include "host/system/event_source.h"

namespace host {

// Dispatches the thread's messages, every window's, until `done` is set by
// whoever owns the loop. `onIdle` runs each time the loop is about to wait;
// `wakeAtMs`, when given, says by when the wait must end (monotonic time),
// so that the owner can look again although nothing arrived. A quit message
// ends the loop early: it is posted again for the loop outside, and the
// answer is false.
bool RunModalLoop(const bool& done, const std::function<void()>& onIdle = {},
                  const std::function<std::int64_t()>& wakeAtMs = {});

// Waits until a message can be retrieved (input, a paint, a due timer) or
// the monotonic clock reaches `deadlineMs`.
void WaitForMessages(std::int64_t deadlineMs = kNoDeadline);

}  // namespace host
