// What the counter file holds, for --status, --history and --metrics: read
// as the program reads it at its start, and put in the display's own units.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace host::cli {

// The seven values in the file's order. A value that the file does not
// hold (it ends early) stays 0; anything after the seventh is ignored.
struct CounterFigures {
  INT dayIn = 0;
  INT dayOut = 0;
  INT monthIn = 0;
  INT monthOut = 0;
  INT totalIn = 0;
  INT totalOut = 0;
  INT dayStamp = 0;
};

// What reading the counter file found. Before the first one is written
// there is nothing counted, and the figures are all 0.
struct CounterReading {
  bool counted = false;
  CounterFigures figures;
};

// The host path of the counter file; none without a usable home.
std::optional<std::string> CounterFilePath();
// None when a counter file is there but cannot be read (no right to, a
// folder in its place); the host's files have then said why on standard
// error.
std::optional<CounterReading> ReadCounterFile();
// The same for a command, which fails without a home too: none, and
// standard error has said why.
std::optional<CounterReading> ReadCounterFileOrSayWhy();
// Says on standard error that there is no home for `file` ("the counter
// file") to be in.
void SayNoHome(std::string_view file);

// Kilobytes as the display shows them: up to 999 as "999k", from 1000 on in
// megabytes with two decimals, "0.98m". The counters' sums wrap at 2^32 as
// the display's do.
std::string DisplayText(std::uint32_t kilobytes);
std::uint32_t SumOf(INT in, INT out);

// The day of a day stamp: a month from 1 to 12 and a day from 1 to 31 (a
// hand-made stamp may name 31 February); none for one that names no day (0,
// before any day was stamped, or a hand-made number).
std::optional<std::chrono::year_month_day> DayOfStamp(INT stamp);
// The same as YYYY-MM-DD; empty for a stamp that names no day.
std::string DateOfDayStamp(INT stamp);

// The day and month counters as they stand on `today`: the file's while its
// day stamp is of that day (of that month), else 0, as the program starts
// them again when it next finds the date moved on.
struct PeriodFigures {
  std::uint32_t dayIn = 0;
  std::uint32_t dayOut = 0;
  std::uint32_t monthIn = 0;
  std::uint32_t monthOut = 0;
};
PeriodFigures PeriodsOn(const CounterFigures& figures, const std::chrono::year_month_day& today);

}  // namespace host::cli
