// A window manager of a test's own (openbox, from Debian's package) on the
// test's X server, for what the view does on a desktop that has one.
//
// Include this header last: Xlib's macros (None, Bool, Status) would clash
// with the names of the headers after it.
#pragma once

#include <sys/types.h>

#include "tests/support/x11/virtual_display.h"

// Last: Xlib's macros would clash with the names above.
#include <X11/Xlib.h>

namespace harness {

class WindowManager {
 public:
  // Starts openbox on the server and waits (ten seconds at most) until it
  // manages the screen, as `display`, a connection to the server, sees.
  WindowManager(const VirtualDisplay& server, Display* display);
  // Ends it.
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  // False when openbox cannot run here (it is not installed).
  bool Started() const { return started_; }

 private:
  pid_t manager_ = -1;
  bool started_ = false;
};

}  // namespace harness
