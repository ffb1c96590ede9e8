// The scripted event source: a virtual clock and what happens at which time.
//
// When the thread waits and nothing is queued, the clock jumps to the next
// due event (a timer, a scheduled action) and runs it; so a simulated month
// takes milliseconds. Waiting with nothing left to happen is a fault of the
// test and aborts it with a message (a std::runtime_error, which fails the
// test); so is a run in which nothing is scheduled any more and only timers
// would tick on for more than a virtual day, and one in which the thread
// waits again and again for a time that has already come.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/types.h"

namespace host::scripted {

// Virtual milliseconds since boot.
std::int64_t Now();
// Runs `action` on the program's thread when virtual time reaches `timeMs`
// (actions due at the same time run in the order they were scheduled).
void At(std::int64_t timeMs, std::function<void()> action);
void After(std::int64_t delayMs, std::function<void()> action);

// The stylus and the keys, at screen pixels; delivered at the current time.
void StylusDown(int x, int y);
void StylusMove(int x, int y);
void StylusUp(int x, int y);
// A key press and release for the focused window; with Control held if asked.
void PressKey(UINT virtualKey, bool control = false);

// Forgets every scheduled action (power-off).
void ResetSchedule();

}  // namespace host::scripted
