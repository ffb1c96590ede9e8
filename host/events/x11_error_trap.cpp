#include "host/events/x11_error_trap.h"

#include "host/events/xlib_calls.h"

namespace host::x11 {

namespace {

const XlibCalls& X() { return *Xlib(); }

// Xlib's handler is a plain function: the count is the one thread's.
unsigned long errorsSoFar = 0;

int Note(Display*, XErrorEvent*) {
  ++errorsSoFar;
  return 0;
}

}  // namespace

ErrorTrap::ErrorTrap(Display* display)
    : display_(display), previous_(X().XSetErrorHandler(Note)), errorsBefore_(errorsSoFar) {}

ErrorTrap::~ErrorTrap() {
  X().XSync(display_, False);
  X().XSetErrorHandler(previous_);
}

bool ErrorTrap::Settle() {
  X().XSync(display_, False);
  return errorsSoFar != errorsBefore_;
}

}  // namespace host::x11
