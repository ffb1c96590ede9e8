#include <string>

#include "host/cli/command_line.h"
#include "host/cli/commands.h"
#include "host/system/diagnostics.h"

namespace host::cli {

int RunCommand(const CommandLine& command) {
  switch (command.action) {
    case Action::Help:
      return PrintHelp();
    case Action::Version:
      return PrintVersion();
    case Action::Status:
      return PrintStatus(command.form == Form::Json);
    case Action::History:
      return PrintHistory(command);
    case Action::Metrics:
      return PrintMetrics();
    case Action::Alert:
      return CheckAlert(command.alertPercent);
    case Action::Screenshot:
      return TakeScreenshot(command.screenshotFile);
    case Action::ListTargets:
      return ListTargets();
    case Action::Start:
    case Action::UsageError:
      break;
  }
  Say(command.error + "\nTry 'wenlox --help' for the options.");
  return kExitUsage;
}

}  // namespace host::cli
