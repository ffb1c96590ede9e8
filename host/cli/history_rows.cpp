/*
 * Builds the rows of --history by joining the closed days or months of the history file with the
 * counter file's figures. DayRows and MonthRows turn the day stamp into a date of their own kind
 * and choose the range; the shared template Rows then walks it one date at a time, with the TextOf
 * and Next overloads covering what differs between the two kinds.
 */
#include "host/cli/history_rows.h"

#include <map>

#include "host/cli/calendar_days.h"

namespace host::cli {

namespace {

using std::chrono::sys_days;
using std::chrono::year_month;

// As many months as the program keeps: every month of a hundred years.
constexpr int kHistoryMonths = 1200;

std::string TextOf(sys_days day) { return DayText(std::chrono::year_month_day(day)); }
std::string TextOf(year_month month) { return MonthText(month); }
sys_days Next(sys_days day) { return day + std::chrono::days(1); }
year_month Next(year_month month) { return month + std::chrono::months(1); }

// The rows from the oldest date in `known` (those from `first` on), or
// from `current` when it knows none, to `current`; a date that the counter
// file has (`counted`) and the history has not is known by the counter
// file's figures.
template <typename Date>
std::vector<HistoryRow> Rows(const std::map<Date, KilobyteFigures>& closed, Date first,
                             Date current, const std::optional<Date>& counted,
                             const KilobyteFigures& countedFigures,
                             const KilobyteFigures& currentFigures) {
  // Half open: a line that the history already has for `current` is left out, as the counters
  // speak for that date. `first` must not lie after `current`, or the two bounds could come in the
  // wrong order.
  std::map<Date, KilobyteFigures> known(closed.lower_bound(first), closed.lower_bound(current));
  // emplace keeps a closed line that is already there. With a stamp of 2027-01-04, today
  // 2027-01-06 and no history since the 3rd, the 4th gets the counter file's figures, the 5th none
  // and the 6th 0.
  if (counted && *counted >= first && *counted < current) known.emplace(*counted, countedFigures);
  std::vector<HistoryRow> rows;
  for (Date date = known.empty() ? current : known.begin()->first; date < current;
       date = Next(date)) {
    const auto found = known.find(date);
    rows.push_back(HistoryRow{TextOf(date), std::nullopt, false});
    if (found != known.end()) rows.back().figures = found->second;
  }
  rows.push_back(HistoryRow{TextOf(current), currentFigures, true});
  return rows;
}

}  // namespace

std::vector<HistoryRow> DayRows(const HistoryFile& history, const CounterFigures& counters,
                                const std::chrono::year_month_day& today, int count) {
  const sys_days current(today);
  const std::optional<std::chrono::year_month_day> stamped = DayOfStamp(counters.dayStamp);
  std::optional<sys_days> counted;
  // DayOfStamp lets 31 February through, which sys_days would turn into a day in March; such a
  // stamp adds no row.
  if (stamped && stamped->ok()) counted = sys_days(*stamped);
  const PeriodFigures periods = PeriodsOn(counters, today);
  // Today is one of the `count` rows, so the range goes back one day less.
  return Rows(history.days, current - std::chrono::days(count - 1), current, counted,
              KilobyteFigures{static_cast<std::uint32_t>(counters.dayIn),
                              static_cast<std::uint32_t>(counters.dayOut)},
              KilobyteFigures{periods.dayIn, periods.dayOut});
}

std::vector<HistoryRow> MonthRows(const HistoryFile& history, const CounterFigures& counters,
                                  const std::chrono::year_month_day& today) {
  const year_month current = today.year() / today.month();
  const std::optional<std::chrono::year_month_day> stamped = DayOfStamp(counters.dayStamp);
  std::optional<year_month> counted;
  // Needs no ok() check: a stamp of 31 February still names its month.
  if (stamped) counted = stamped->year() / stamped->month();
  const PeriodFigures periods = PeriodsOn(counters, today);
  return Rows(history.months, current - std::chrono::months(kHistoryMonths), current, counted,
              KilobyteFigures{static_cast<std::uint32_t>(counters.monthIn),
                              static_cast<std::uint32_t>(counters.monthOut)},
              KilobyteFigures{periods.monthIn, periods.monthOut});
}

}  // namespace host::cli
