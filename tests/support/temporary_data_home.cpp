/*
 * Points the environment at a temporary folder for the object's lifetime and then puts the old
 * values back. Objects that nest must end in reverse order, since each restores what it found.
 */
#include "tests/support/temporary_data_home.h"

#include <cstdlib>

#include "tests/support/temporary_home.h"

namespace harness {

namespace {

// Tells an unset variable from an empty one, so that Restore can unset it again. The value is
// copied because setenv may invalidate getenv's pointer.
bool Save(const char* name, std::string& saved) {
  const char* value = std::getenv(name);
  if (value == nullptr) return false;
  saved = value;
  return true;
}

void Restore(const char* name, bool had, const std::string& saved) {
  if (had) {
    setenv(name, saved.c_str(), 1);
  } else {
    unsetenv(name);
  }
}

}  // namespace

TemporaryDataHome::TemporaryDataHome() {
  home_ = MakeTemporaryDirectory("wenlox-files");
  hadHome_ = Save("HOME", savedHome_);
  hadDataHome_ = Save("XDG_DATA_HOME", savedDataHome_);
  setenv("HOME", home_.c_str(), 1);
  setenv("XDG_DATA_HOME", (home_ + "/data").c_str(), 1);
}

TemporaryDataHome::~TemporaryDataHome() {
  Restore("HOME", hadHome_, savedHome_);
  Restore("XDG_DATA_HOME", hadDataHome_, savedDataHome_);
  RemoveTemporaryDirectory(home_);
}

std::string TemporaryDataHome::DevicePath(const std::string& relative) const {
  return home_ + "/data/wenlox/device/" + relative;
}

}  // namespace harness
