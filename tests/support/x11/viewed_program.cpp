#include "tests/support/program_harness.h"

// Last: Xlib's macros would clash with the names above.
#include "tests/support/x11/view_windows.h"
#include "tests/support/x11/viewed_program.h"

namespace harness {

namespace {

constexpr auto kPatience = std::chrono::milliseconds(10000);

}  // namespace

// A window that goes while the test looks at it (a copy that ends, a
// frame of the window manager) is no fault of the test: the request fails
// and the test goes on.
ViewedProgram::ViewedProgram(const std::vector<std::string>& serverOptions)
    : server_(serverOptions) {
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  if (server_.Started()) display_ = XOpenDisplay(server_.Name().c_str());
}

ViewedProgram::~ViewedProgram() {
  if (display_) XCloseDisplay(display_);
}

std::string ViewedProgram::Start(const std::string& binary,
                                 const std::map<std::string, std::string>& environment,
                                 const std::string& title) {
  if (display_ == nullptr) return "cannot open Xvfb's display " + server_.Name();
  wenlox_ = std::make_unique<WenloxProcess>();
  if (window_ != 0) {
    if (!WaitUntil([&] { return IsGone(display_, window_); }, kPatience))
      return "the window of the copy before stays";
    window_ = 0;
  }
  std::map<std::string, std::string> viewed{{"DISPLAY", server_.Name()},
                                            {"WENLOX_INPUT_TRACE", TracePath()}};
  for (const auto& [name, value] : environment) viewed[name] = value;
  wenlox_->Start(binary, viewed);
  if (!wenlox_->WaitUntilPublished(std::chrono::seconds(10))) return wenlox_->ErrorOutput();
  window_ = AwaitWindowTitled(display_, title);
  if (window_ == 0) return "no window titled \"" + title + "\"";
  return "";
}

std::string ViewedProgram::TracePath() const { return wenlox_->home() + "/input-trace"; }

std::vector<std::string> ViewedProgram::Trace() const { return Lines(ReadFile(TracePath())); }

}  // namespace harness
