// The texts of the desktop's startup notification: what a launcher's
// startup id (DESKTOP_STARTUP_ID) tells, and the message that ends the
// launch it names, so that the launcher stops showing that it is busy.
#pragma once

#include <cstdint>
#include <string>

namespace host::x11 {

// The X server time that a launcher put at the end of the id as
// "_TIME<decimal>"; 0 when the id has none.
std::uint32_t TimeOfStartupId(const std::string& startupId);

// "remove: ID=\"<id>\"", the id quoted with its quotes and backslashes
// escaped.
std::string EndOfLaunchMessage(const std::string& startupId);

}  // namespace host::x11
