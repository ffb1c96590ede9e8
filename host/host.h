// Booting and powering off the emulated handheld.
//
// `wenlox`'s main and the tests use this: boot the device (screen, shell
// with its taskbar, the event source), load the program's module, call its
// entry, and power off again so that one test process can boot many times.
#pragma once

#include <string>

#include "host/resources/modules.h"
#include "host/system/started_programs.h"
#include "platform/types.h"

namespace host {

enum class EventSourceKind {
  Headless,  // real clocks; only timers and dial-up wake the loop
  Scripted,  // tests: virtual clock, scheduled input and callbacks
  View,      // the X11 window
};

struct DeviceConfig {
  int screenWidth = 240;
  int screenHeight = 320;
  EventSourceKind source = EventSourceKind::Headless;
  // View only: the window's icon for the desktop (none: no icon).
  HICON windowIcon{};
  // Scripted only: the local time at virtual time 0.
  SYSTEMTIME scriptedStart{2008, 12, 6, 27, 9, 0, 0, 0};
  // Takes the device's lock at boot (host/system/device_lock.h), as the
  // real process does; contract tests that need no device files leave it.
  bool claimDevice = false;
  // Tests of the whole process only: every timer runs at this period (0:
  // as its caller asks).
  UINT timerPeriodMs = 0;
  // How long a program that the device starts may run before it is ended,
  // in milliseconds of the real clock; tests shorten it.
  std::int64_t startedProgramLimitMs = kStartedProgramLimitMs;
};

// WENLOX_SCREEN ("240x320", the default) and DISPLAY pick the screen and the
// source; a bad WENLOX_SCREEN is reported on standard error and ignored.
// WENLOX_TEST_TIMER_MS, which only tests set, shortens every timer, so that
// a test sees many ticks of the real process in a few seconds.
// The device's lock is taken.
DeviceConfig ConfigFromEnvironment();

// Boots the device: the device's lock when asked, screen, clock, event
// source, what the thread lets go of at its first waits, the answers and
// raises of the peer channel, the classes of dialogs and controls, the shell
// and its taskbar. False, with nothing booted, when the device's lock was
// asked for and cannot be had (standard error says why).
bool Boot(const DeviceConfig& config);
// Destroys every window, class, timer, message, drawing object, module,
// dial-up script and record of the last boot.
void PowerOff();

}  // namespace host
