// --history: the closed days (months) of the history file with today (this
// month) from the counter file. It reads the files alone, so it tells the
// same whether a copy runs or not.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "host/cli/calendar_days.h"
#include "host/cli/commands.h"
#include "host/cli/counter_report.h"
#include "host/cli/history_reading.h"
#include "host/cli/history_rows.h"

namespace host::cli {

namespace {

std::string Printed(const std::vector<HistoryRow>& rows, const CommandLine& command) {
  switch (command.form) {
    case Form::Json:
      return HistoryJson(rows, command.historyMonths);
    case Form::Csv:
      return HistoryCsv(rows);
    case Form::Table:
      break;
  }
  return HistoryTable(rows, command.historyMonths);
}

}  // namespace

int PrintHistory(const CommandLine& command) {
  // Only a file that is there and cannot be read fails, or no home; the
  // reads said why.
  const std::optional<CounterReading> reading = ReadCounterFileOrSayWhy();
  if (!reading) return kExitFailure;
  const std::optional<HistoryFile> history = ReadHistoryFile();
  if (!history) return kExitFailure;
  const std::chrono::year_month_day today = Today();
  const std::vector<HistoryRow> rows =
      command.historyMonths ? MonthRows(*history, reading->figures, today)
                            : DayRows(*history, reading->figures, today, command.historyDays);
  std::fputs(Printed(rows, command).c_str(), stdout);
  return kExitSuccess;
}

}  // namespace host::cli
