// The real program in its X11 view, on an X server of its own (Xvfb), with
// a connection of the test's own to the server to find and work its window.
//
// Include this header last: Xlib's macros (None, Bool, Status) would clash
// with the names of the headers after it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/wenlox_process.h"
#include "tests/support/x11/virtual_display.h"

// Last: Xlib's macros would clash with the names above.
#include <X11/Xlib.h>

namespace harness {

class ViewedProgram {
 public:
  // Starts the server, with `serverOptions` on its command line, and opens
  // the connection to it.
  explicit ViewedProgram(const std::vector<std::string>& serverOptions = {});
  // Closes the connection; the program and the server end with their
  // owners.
  ~ViewedProgram();
  ViewedProgram(const ViewedProgram&) = delete;
  ViewedProgram& operator=(const ViewedProgram&) = delete;

  const VirtualDisplay& server() const { return server_; }
  // Null when the server did not start or refused the connection.
  Display* display() const { return display_; }

  // Starts `binary` in a new home on the server, its input traced into
  // that home, with `environment` on top, and waits until it has published
  // its windows and its view's window titled `title` shows; a copy started
  // before is ended first, and its window gone. Answers why not, or empty
  // once the window shows.
  std::string Start(const std::string& binary,
                    const std::map<std::string, std::string>& environment,
                    const std::string& title);

  // The copy started last, and its view's window (0 before it showed).
  WenloxProcess& wenlox() const { return *wenlox_; }
  Window window() const { return window_; }
  // The file of the last copy's input trace (WENLOX_INPUT_TRACE), and its
  // lines: one an event.
  std::string TracePath() const;
  std::vector<std::string> Trace() const;

 private:
  VirtualDisplay server_;
  Display* display_ = nullptr;
  std::unique_ptr<WenloxProcess> wenlox_ = std::make_unique<WenloxProcess>();
  Window window_ = 0;
};

}  // namespace harness
