// A fresh temporary home for tests that touch the device's files but need no
// booted device: HOME and XDG_DATA_HOME point into it while it lives.
#pragma once

#include <string>

namespace harness {

class TemporaryDataHome {
 public:
  TemporaryDataHome();
  ~TemporaryDataHome();
  TemporaryDataHome(const TemporaryDataHome&) = delete;
  TemporaryDataHome& operator=(const TemporaryDataHome&) = delete;

  const std::string& home() const { return home_; }
  // The host path of a file of the device, e.g. DevicePath("Windows/info.tm").
  std::string DevicePath(const std::string& relative) const;

 private:
  std::string home_;
  std::string savedHome_;
  std::string savedDataHome_;
  bool hadHome_ = false;
  bool hadDataHome_ = false;
};

}  // namespace harness
