// An X server of a test's own (Xvfb), on a display number that it picks
// itself, for the real program's X11 view.
#pragma once

#include <sys/types.h>

#include <string>

namespace harness {

class VirtualDisplay {
 public:
  // Starts the server and waits (ten seconds at most) until it accepts
  // connections.
  VirtualDisplay();
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // False when Xvfb cannot start here.
  bool Started() const { return number_ >= 0; }
  // The display's name, for DISPLAY.
  std::string Name() const { return ":" + std::to_string(number_); }

 private:
  pid_t server_ = -1;
  int number_ = -1;
};

}  // namespace harness
