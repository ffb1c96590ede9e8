/*
 * Builds a test name in which underscores stand only between kept characters: " a, b!" gives
 * "a_b".
 */
#include "tests/support/case_names.h"

#include <cctype>

namespace tests {

std::string TestNameOf(std::string_view description) {
  std::string name;
  bool gap = false;
  for (char c : description) {
    // The cast matters because isalnum is undefined for negative char values.
    if (std::isalnum(static_cast<unsigned char>(c))) {
      if (gap && !name.empty()) name += '_';
      name += c;
      gap = false;
    } else {
      gap = true;
    }
  }
  return name.empty() ? "unnamed" : name;
}

}  // namespace tests
