// The work of each option; each answers the exit code.
#pragma once

#include <string>

#include "host/cli/command_line.h"

namespace host::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

int PrintHelp();
int PrintVersion();
int PrintStatus(bool json);
int PrintHistory(const CommandLine& command);
int PrintMetrics();
int TakeScreenshot(const std::string& file);
int ListTargets();

}  // namespace host::cli
