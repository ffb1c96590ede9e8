// The active dial-up connections as a test reads them: through
// RasEnumConnections and a list of 20, as the program does.
#pragma once

#include <string_view>
#include <vector>

#include "platform/ras.h"

namespace harness {

// The active connections, in order; none when the enumeration fails.
std::vector<RASCONN> ActiveConnections();
// The first active connection of the entry; 0 when there is none.
HRASCONN ActiveConnectionOf(std::u16string_view entry);

}  // namespace harness
