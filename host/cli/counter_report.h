// What the counter file holds, for --status: read as the program reads it
// at its start, and put in the display's own units.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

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

// Kilobytes as the display shows them: up to 999 as "999k", from 1000 on in
// megabytes with two decimals, "0.98m". The counters' sums wrap at 2^32 as
// the display's do.
std::string DisplayText(std::uint32_t kilobytes);
std::uint32_t SumOf(INT in, INT out);

// The day of a day stamp as YYYY-MM-DD; empty for one that names no day
// (0, before any day was stamped, or a hand-made number).
std::string DateOfDayStamp(INT stamp);

}  // namespace host::cli
