/*
 * Overwrites three environment variables and restores them on destruction; names, new values and
 * saved values correspond by index.
 */
#include "tests/support/host_locale.h"

#include <cstdlib>

namespace harness {

namespace {

constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

void Put(const char* name, const char* value) {
  if (value != nullptr) {
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
}

}  // namespace

HostLocale::HostLocale(const LocaleVariables& variables) {
  const char* values[] = {variables.all, variables.messages, variables.lang};
  for (int index = 0; index < 3; ++index) {
    // Copied before Put, which may invalidate the pointer. A variable that was not set leaves its
    // slot empty and is unset again later.
    if (const char* before = std::getenv(kNames[index])) saved_[index] = before;
    Put(kNames[index], values[index]);
  }
}

HostLocale::~HostLocale() {
  for (int index = 0; index < 3; ++index) {
    Put(kNames[index], saved_[index] ? saved_[index]->c_str() : nullptr);
  }
}

}  // namespace harness
