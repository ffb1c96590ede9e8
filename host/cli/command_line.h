// The options of `wenlox` on Linux.
#pragma once

#include <string>
#include <vector>

namespace host::cli {

enum class Action {
  Start,        // no option: boot the device and run the program
  Help,         // --help
  Version,      // --version
  Status,       // --status, with --json for scripts
  Screenshot,   // --screenshot [FILE]
  ListTargets,  // --list-targets
  UsageError,   // anything else: said on standard error, exit code 2
};

struct CommandLine {
  Action action = Action::Start;
  bool json = false;
  std::string screenshotFile;  // empty: the running copy's own place
  std::string error;           // for UsageError
};

// `arguments` without the program's name.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// Does what an action other than Start asks and answers the exit code.
int RunCommand(const CommandLine& command);

}  // namespace host::cli
