// Parsing: one action at a time; --json only with --status; --screenshot
// takes the next argument as its file unless it is an option.
#include "host/cli/command_line.h"

#include <map>

namespace host::cli {

namespace {

// --json is not listed because it goes along with an action instead of being one.
const std::map<std::string, Action>& Actions() {
  static const std::map<std::string, Action> actions{
      {"--help", Action::Help},
      {"-h", Action::Help},
      {"--version", Action::Version},
      {"--status", Action::Status},
      {"--screenshot", Action::Screenshot},
      {"--list-targets", Action::ListTargets},
  };
  return actions;
}

CommandLine UsageError(const std::string& error) {
  CommandLine wrong;
  wrong.action = Action::UsageError;
  wrong.error = error;
  return wrong;
}

// A lone "-" is no option, so "--screenshot -" takes "-" as its file.
bool IsOption(const std::string& argument) { return argument.size() > 1 && argument[0] == '-'; }

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine command;
  for (std::size_t index = 0; index < arguments.size(); ++index) {
    const std::string& argument = arguments[index];
    if (argument == "--json") {
      command.json = true;
      continue;
    }
    const auto found = Actions().find(argument);
    if (found == Actions().end()) {
      return UsageError(IsOption(argument) ? "unknown option '" + argument + "'"
                                           : "unexpected argument '" + argument + "'");
    }
    // Start means that no action has been given yet, so even the same option twice, as in
    // "--status --status", is refused.
    if (command.action != Action::Start) {
      return UsageError("'" + argument + "' cannot be given with another option");
    }
    command.action = found->second;
    // Stepping index past the file keeps it from being parsed as an argument of its own. In
    // "--screenshot --json" no file is taken, and the check after the loop refuses the pair.
    if (command.action == Action::Screenshot && index + 1 < arguments.size() &&
        !IsOption(arguments[index + 1])) {
      command.screenshotFile = arguments[++index];
    }
  }
  // Checked once all arguments are read, so --json may stand before or after --status.
  if (command.json && command.action != Action::Status) {
    return UsageError("--json goes with --status");
  }
  return command;
}

}  // namespace host::cli
