// The host's locale for messages as a test sets it: LC_ALL, LC_MESSAGES and
// LANG, each set to a value or unset while it lives, and put back as they
// were when it goes.
#pragma once

#include <optional>
#include <string>

namespace harness {

struct LocaleVariables {
  const char* all = nullptr;  // null: unset
  const char* messages = nullptr;
  const char* lang = nullptr;
};

class HostLocale {
 public:
  explicit HostLocale(const LocaleVariables& variables);
  ~HostLocale();
  HostLocale(const HostLocale&) = delete;
  HostLocale& operator=(const HostLocale&) = delete;

 private:
  std::optional<std::string> saved_[3];
};

}  // namespace harness
