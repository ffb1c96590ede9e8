/*
 * Hands each parsed action to the function that does its work and passes that function's exit code
 * on; a usage error is reported here.
 */
#include <cstdio>

#include "host/cli/command_line.h"
#include "host/cli/commands.h"

namespace host::cli {

int RunCommand(const CommandLine& command) {
  switch (command.action) {
    case Action::Help:
      return PrintHelp();
    case Action::Version:
      return PrintVersion();
    case Action::Status:
      return PrintStatus(command.json);
    case Action::Screenshot:
      return TakeScreenshot(command.screenshotFile);
    case Action::ListTargets:
      return ListTargets();
    // Start has no work here; passed in anyway, it would end in the usage message below.
    case Action::Start:
    case Action::UsageError:
      break;
  }
  std::fprintf(stderr, "wenlox: %s\nTry 'wenlox --help' for the options.\n", command.error.c_str());
  return kExitUsage;
}

}  // namespace host::cli
