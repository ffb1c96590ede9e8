// Parsing: one action at a time, and the modifiers that go with it: --json
// with --status or --history, --csv, --days N and --months with --history
// alone; --alert takes the next argument as its percentage, and
// --screenshot as its file unless it is an option.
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
      {"--alert", Action::Alert},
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

// The number that an option takes, the argument at `index`, from 1 to
// `largest`.
std::optional<int> NumberArgument(const std::vector<std::string>& arguments, std::size_t index,
                                  int largest) {
  if (index >= arguments.size()) return std::nullopt;
  return ParseDecimal(arguments[index], 1, largest);
}

// `wanted` ("--days takes a number of days from 1 to 400"), and what was
// given instead when anything was.
std::string NumberError(const std::string& wanted, const std::vector<std::string>& arguments,
                        std::size_t index) {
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
      const std::optional<int> days = NumberArgument(arguments, ++index, kLargestHistoryDays);
      if (!days) {
        return UsageError(NumberError(
            "--days takes a number of days from 1 to " + std::to_string(kLargestHistoryDays),
            arguments, index));
      }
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
    if (command.action == Action::Alert) {
      const std::optional<int> percent = NumberArgument(arguments, ++index, kLargestAlertPercent);
      if (!percent) {
        return UsageError(NumberError("--alert takes a percentage of the quota from 1 to " +
                                          std::to_string(kLargestAlertPercent),
                                      arguments, index));
      }
      command.alertPercent = *percent;
    }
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
