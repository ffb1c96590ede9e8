// SIGTERM, SIGINT and SIGHUP end the program in every state.
//
// While a Termination lives, each of the three signals asks the device to
// end: the thread wakes (a signal handler writes to a pipe that the wait
// watches), every open modal loop ends as its cancel and the program's
// windows are asked to close (host/windowing/device_windows.h's
// EndProgram), so that the program ends on its own path and its WM_DESTROY
// does what it does at exit. Calls that hold the thread give up meanwhile
// (host/system/event_source.h's EndingAsked).
//
// A watchdog makes sure that it ends. If the process is still there
// kDestroyAfterSeconds after the first signal, the program's windows are
// destroyed outright (their WM_DESTROY still runs); if it is still there
// kExitAfterSeconds later, standard error says so and the process exits
// with code 1. Later signals ask again and change nothing else. Once the
// Termination is gone (power-off), the three signals are ignored, so that
// the process ends with its own exit code however many of them arrive.
#pragma once

namespace host {

inline constexpr unsigned kDestroyAfterSeconds = 3;
inline constexpr unsigned kExitAfterSeconds = 2;

class Termination {
 public:
  Termination();
  ~Termination();
  Termination(const Termination&) = delete;
  Termination& operator=(const Termination&) = delete;

  // What a signal does, for an end asked by other means (the view's window
  // closed).
  static void AskToEnd();
};

}  // namespace host
