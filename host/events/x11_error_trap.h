// While a trap is set, a request that fails is noted instead of ending the
// process: a window that a property names may be gone, one that is not
// viewable takes no keyboard, and a server may refuse to share memory.
// Only the view's own files include this header, for its X11 types.
#pragma once

#include <X11/Xlib.h>

namespace host::x11 {

class ErrorTrap {
 public:
  explicit ErrorTrap(Display* display);
  // The trap's requests are settled before it goes.
  ~ErrorTrap();
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

  // Waits until the server has answered every request so far; answers
  // whether one of those since the trap was set failed.
  bool Settle();

 private:
  Display* display_;
  XErrorHandler previous_;
  unsigned long errorsBefore_;
};

}  // namespace host::x11
