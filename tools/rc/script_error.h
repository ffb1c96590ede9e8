// A fault in a resource script, at a line of it.
#pragma once

#include <stdexcept>
#include <string>

namespace rc {

struct ScriptError : std::runtime_error {
  ScriptError(int errorLine, const std::string& message)
      : std::runtime_error(message), line(errorLine) {}
  int line;
};

}  // namespace rc
