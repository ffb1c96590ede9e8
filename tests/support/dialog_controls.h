// Comparing the controls that a dialog template holds with a table.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "host/resources/dialog_template.h"

namespace harness {

struct ExpectedControl {
  WORD id;
  std::u16string className;
  std::u16string text;
  int x, y, width, height;
  DWORD style;
  DWORD exStyle = 0;
};

// The controls, in template order, have exactly the table's fields.
void ExpectControls(const std::vector<host::DialogControl>& controls,
                    std::span<const ExpectedControl> expected);

}  // namespace harness
