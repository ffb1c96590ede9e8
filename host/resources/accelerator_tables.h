// The entries of a loaded accelerator table.
#pragma once

#include <vector>

#include "platform/resources.h"

namespace host {

// The table's entries in their order; null for a handle that
// LoadAcceleratorsW did not answer.
const std::vector<ACCEL>* AcceleratorEntries(HACCEL table);

}  // namespace host
