// The one thing the device's thread waits on.
//
// Everything that waits (GetMessageW, the modal loops, the connection
// planner's establish) waits here, with the time of the next timer. Three
// backends implement it: headless (real clocks; only timers, signals and
// watched descriptors wake it), scripted (a virtual clock that jumps to the
// next due event) and the X11 view. A backend delivers input through
// host/windowing/input.h; the view learns what to redraw from host::TakeScreenDamage
// whenever it is asked to wait or poll.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace host {

// "No timer is pending": a wait with this deadline lasts until input.
inline constexpr std::int64_t kNoDeadline = std::numeric_limits<std::int64_t>::max();

// What a desktop needs to let a window come forward at the request of a
// start that the user made: the startup id that its launcher gave that
// start (DESKTOP_STARTUP_ID; empty without one) and the desktop's time of
// that start (an X server time; 0 when not known).
struct Activation {
  std::string startupId;
  std::uint32_t userTime = 0;
};

class EventSource {
 public:
  virtual ~EventSource() = default;

  // Called on the thread when it has nothing to retrieve: no posted message,
  // no paint, no due timer. Blocks until input has been delivered, something
  // from outside was handled (a signal, a watched descriptor, a scheduled
  // action), or the monotonic clock reaches `deadlineMs` (kNoDeadline: no
  // timer is pending). May return early; the caller looks again either way.
  virtual void Wait(std::int64_t deadlineMs) = 0;

  // Delivers what has already arrived, without blocking. Called each time
  // the thread asks for a message, so it must be cheap; a source whose Wait
  // looks before it sleeps may leave it to that wait while the thread waits
  // often (headless looks here only after a second without a wait).
  virtual void Poll() = 0;

  // Blocks the thread until the monotonic clock reaches `untilMs` without
  // delivering anything to windows: a platform call that holds the thread
  // (the planner's establish). Input that arrives meanwhile stays pending.
  virtual void Sleep(std::int64_t untilMs) = 0;

  // What this start hands to another copy whose window it brings forward;
  // it hands its startup id over, so the launch is that copy's to end.
  // Nothing without a desktop.
  virtual Activation ActivationOfThisStart() { return {}; }

  // Another start asked for the device to come forward: a source with a
  // window on the desktop raises and activates it. Nothing without one.
  virtual void ComeForward(const Activation& /*asked*/) {}

  // Whether the screen may be looked at any moment (the view's window; the
  // tests' scripted device, whose screen a test reads when it likes), or
  // only in a screenshot, which brings it up to date first (headless).
  virtual bool ScreenWatched() const { return true; }
};

// The device has been asked to end (a termination signal): platform calls
// that hold the thread for a while (the planner's establish) give up at
// once, so that the program can close. Noting it is safe in a signal
// handler; installing or removing a source forgets it.
void NoteEndingAsked();
bool EndingAsked();

// Boot installs the source (host/events/event_sources.h makes them);
// PowerOff removes it.
void InstallEventSource(std::unique_ptr<EventSource> source);
void RemoveEventSource();
// The installed source. Waiting before the device has booted is a fault of
// the caller: it ends the process with a message.
EventSource& CurrentEventSource();
// The installed source's ScreenWatched; true while none is installed, when
// nothing waits for the screen to be looked at.
bool ScreenIsWatched();

// A descriptor whose readability wakes the headless wait: `onReadable` runs
// on the thread when it is readable. The scripted source looks at watched
// descriptors without waiting each time the thread waits.
void WatchDescriptor(int descriptor, std::function<void()> onReadable);
void UnwatchDescriptor(int descriptor);
// Runs the callbacks of the watched descriptors that become readable within
// `timeoutMs` (-1: no limit); answers whether any ran.
bool PollWatchedDescriptors(std::int64_t timeoutMs);
// How many looks at the watched descriptors have ended so far. A descriptor
// whose callback did not run in the last one was found not readable then,
// so that a reader that has not read it since need not try.
std::uint64_t WatchedDescriptorLooks();

}  // namespace host
