// The work of each option; each answers the exit code.
#pragma once

#include <string>

#include "host/cli/command_line.h"

namespace host::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;
// --alert's own: 0 below the percentage, 1 at or above it, 2 a usage
// error as above, and these.
inline constexpr int kExitBelow = kExitSuccess;
inline constexpr int kExitReached = 1;
inline constexpr int kExitNoQuota = 3;
inline constexpr int kExitCannotTell = 4;  // a plan file that cannot be read

int PrintHelp();
int PrintVersion();
int PrintStatus(bool json);
int PrintHistory(const CommandLine& command);
int PrintMetrics();
int CheckAlert(int percent);
int TakeScreenshot(const std::string& file);
int ListTargets();

}  // namespace host::cli
