// Closing a day into the history: when the calendar rolls, the day that
// the counters belonged to, and its month when that ends too, are kept in
// \Windows\history.txt with the figures the counters hold at that moment
// (a session still running counts in the day it ends, as the day counters
// do, so that a month's days add up to its month).
#pragma once

#include "platform/types.h"

// The day whose counters close, and its month's when that closes too.
struct ClosedDay {
  SYSTEMTIME date;  // year, month and day
  INT dayIn;
  INT dayOut;
  bool monthCloses;
  INT monthIn;
  INT monthOut;
};

// Keeps the day, and its month when that closes, in the history; nothing
// when the history is switched off (registry value "history" 0). Reads and
// writes the file only here, once a day: a damaged file is set aside as
// \Windows\history.txt.bad (said once) and a new one begun.
void KeepClosedDay(const ClosedDay& closed);
