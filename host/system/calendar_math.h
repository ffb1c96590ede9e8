// Exact calendar arithmetic for the clock: a local date and time as
// milliseconds since 1 January 1970 of the same (zone-less) calendar.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace host::calendar {

// Out-of-range fields carry into the next field (31 February is 3 March).
std::int64_t ToMilliseconds(const SYSTEMTIME& time);
// The reverse, with wDayOfWeek filled (0 Sunday).
SYSTEMTIME FromMilliseconds(std::int64_t milliseconds);

}  // namespace host::calendar
