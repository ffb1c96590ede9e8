// The rows that --history prints: the days (or months) of a range, oldest
// first, each with its figures from the history file, or from the counter
// file for today, this month and a day that no copy has closed yet; and
// the forms it prints them in.
//
// A day that neither file has is listed without figures: it is not known,
// which is not 0. The range begins at the oldest day that it knows of, so
// that before the first history there is only today.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "host/cli/counter_report.h"
#include "host/cli/history_reading.h"

namespace host::cli {

struct HistoryRow {
  std::string date;                        // YYYY-MM-DD, or YYYY-MM for a month
  std::optional<KilobyteFigures> figures;  // none: not known
  bool current = false;                    // today, or this month: still counting
};

// The last `count` days, today the last of them.
std::vector<HistoryRow> DayRows(const HistoryFile& history, const CounterFigures& counters,
                                const std::chrono::year_month_day& today, int count);
// The closed months of the last hundred years, then this month.
std::vector<HistoryRow> MonthRows(const HistoryFile& history, const CounterFigures& counters,
                                  const std::chrono::year_month_day& today);

// The forms, each whole with its line ends. The table is UTF-8: a bar of
// block characters per row, and "–" for a figure that is not known.
std::string HistoryTable(const std::vector<HistoryRow>& rows, bool months);
// {"version": 1, "days": [{"date", "in_kb", "out_kb", "all_kb", "current"}...]}
// ("months" for months), with null figures where they are not known.
std::string HistoryJson(const std::vector<HistoryRow>& rows, bool months);
// "date,in_kb,out_kb,all_kb", then a line per row, its figures empty where
// they are not known.
std::string HistoryCsv(const std::vector<HistoryRow>& rows);

// In and out together, without the display's wrap at 2^32.
inline std::uint64_t AllOf(const KilobyteFigures& figures) {
  return std::uint64_t{figures.in} + figures.out;
}

}  // namespace host::cli
