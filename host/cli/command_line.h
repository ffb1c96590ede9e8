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
  History,      // --history [--days N] [--months], with --json or --csv
  Metrics,      // --metrics: the Prometheus text format
  Screenshot,   // --screenshot [FILE]
  ListTargets,  // --list-targets
  UsageError,   // anything else: said on standard error, exit code 2
};

// How --status and --history print what they tell.
enum class Form { Table, Json, Csv };

inline constexpr int kDefaultHistoryDays = 30;
// As many days as the history keeps.
inline constexpr int kLargestHistoryDays = 400;

struct CommandLine {
  Action action = Action::Start;
  Form form = Form::Table;
  int historyDays = kDefaultHistoryDays;  // today included
  bool historyMonths = false;             // months instead of days
  std::string screenshotFile;             // empty: the running copy's own place
  std::string error;                      // for UsageError
};

// `arguments` without the program's name.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// Does what an action other than Start asks and answers the exit code.
int RunCommand(const CommandLine& command);

}  // namespace host::cli
