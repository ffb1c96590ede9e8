// Parsing: one action at a time, and the modifiers that go with it: --json
// with --status or --history, --csv, --days N and --months with --history
// alone; --screenshot takes the next argument as its file unless it is an
// option.
#include "host/cli/command_line.h"

#include <map>
#include <optional>

#include "host/system/text_fields.h"

namespace host::cli {

namespace {

const std::map<std::string, Action>& Actions() {
  static const std::map<std::string, Action> actions{
      {"--help", Action::Help},
      {"-h", Action::Help},
      {"--version", Action::Version},
      {"--status", Action::Status},
      {"--history", Action::History},
      {"--metrics", Action::Metrics},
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

bool IsOption(const std::string& argument) { return argument.size() > 1 && argument[0] == '-'; }

// The modifiers as given, checked against the action once all are read.
struct Modifiers {
  bool json = false;
  bool csv = false;
  bool days = false;
  bool months = false;
};

// None when the modifiers do not go with the action.
std::optional<std::string> ModifierError(const Modifiers& given, Action action) {
  if (given.json && given.csv) return "--json and --csv cannot be given together";
  if (given.json && action != Action::Status && action != Action::History) {
    return "--json goes with --status or --history";
  }
  for (const auto& [isGiven, option] :
       {std::pair{given.csv, "--csv"}, std::pair{given.days, "--days"},
        std::pair{given.months, "--months"}}) {
    if (isGiven && action != Action::History) return std::string(option) + " goes with --history";
  }
  if (given.days && given.months) return "--days goes without --months";
  return std::nullopt;
}

std::optional<int> HistoryDays(const std::vector<std::string>& arguments, std::size_t index) {
  if (index >= arguments.size()) return std::nullopt;
  return ParseDecimal(arguments[index], 1, kLargestHistoryDays);
}

std::string DaysError(const std::vector<std::string>& arguments, std::size_t index) {
  const std::string wanted =
      "--days takes a number of days from 1 to " + std::to_string(kLargestHistoryDays);
  return index < arguments.size() ? wanted + ", not '" + arguments[index] + "'" : wanted;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine command;
  Modifiers given;
  for (std::size_t index = 0; index < arguments.size(); ++index) {
    const std::string& argument = arguments[index];
    if (argument == "--json" || argument == "--csv") {
      (argument == "--json" ? given.json : given.csv) = true;
      command.form = argument == "--json" ? Form::Json : Form::Csv;
      continue;
    }
    if (argument == "--months") {
      given.months = command.historyMonths = true;
      continue;
    }
    if (argument == "--days") {
      const std::optional<int> days = HistoryDays(arguments, ++index);
      if (!days) return UsageError(DaysError(arguments, index));
      given.days = true;
      command.historyDays = *days;
      continue;
    }
    const auto found = Actions().find(argument);
    if (found == Actions().end()) {
      return UsageError(IsOption(argument) ? "unknown option '" + argument + "'"
                                           : "unexpected argument '" + argument + "'");
    }
    if (command.action != Action::Start) {
      return UsageError("'" + argument + "' cannot be given with another option");
    }
    command.action = found->second;
    if (command.action == Action::Screenshot && index + 1 < arguments.size() &&
        !IsOption(arguments[index + 1])) {
      command.screenshotFile = arguments[++index];
    }
  }
  if (const std::optional<std::string> error = ModifierError(given, command.action)) {
    return UsageError(*error);
  }
  return command;
}

}  // namespace host::cli
