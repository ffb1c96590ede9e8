// An X server of a test's own (Xvfb), on a display number that it picks
// itself, for the real program's X11 view.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace harness {

class VirtualDisplay {
 public:
  // Starts the server, with `options` added to its command line (such as
  // "-extension", "MIT-SHM" for a server without shared images), and waits
  // (ten seconds at most) until it accepts connections.
  explicit VirtualDisplay(const std::vector<std::string>& options = {});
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
