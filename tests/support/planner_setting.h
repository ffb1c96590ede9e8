// The host's setting of the connection planner: the phonebook entry through
// which it reaches the Internet.
#pragma once

#include <string>

namespace harness {

// Writes [HKEY_LOCAL_MACHINE\Comm\Planner] "Internet" = entry.
void SetPlannerInternetEntry(const std::u16string& entry);

}  // namespace harness
