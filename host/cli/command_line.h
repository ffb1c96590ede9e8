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
  Alert,        // --alert PERCENT: whether the data plan's use reached it
  Screenshot,   // --screenshot [FILE]
  ListTargets,  // --list-targets
  UsageError,   // anything else: said on standard error, exit code 2
};

// How --status and --history print what they tell.
enum class Form { Table, Json, Csv };

inline constexpr int kDefaultHistoryDays = 30;
// As many days as the history keeps.
inline constexpr int kLargestHistoryDays = 400;
// Of the quota: a use beyond it may be worth a warning too.
inline constexpr int kLargestAlertPercent = 1000;

struct CommandLine {
  Action action = Action::Start;
  Form form = Form::Table;
  int historyDays = kDefaultHistoryDays;  // today included
  bool historyMonths = false;             // months instead of days
  int alertPercent = 0;                   // for Alert: 1 to kLargestAlertPercent
  std::string screenshotFile;             // empty: the running copy's own place
  std::string error;                      // for UsageError
};

// `arguments` without the program's name.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// Does what an action other than Start asks and answers the exit code.
int RunCommand(const CommandLine& command);

}  // namespace host::cli
