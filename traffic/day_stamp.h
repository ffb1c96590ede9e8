// The date code of the counters' day, as the counter file keeps it, and the
// month that a code is read back as.
#pragma once

#include "platform/types.h"

// The code of a local date: (year − 2000) × 1000 + month × 50 + day, with
// month 1 to 12 and day 1 to 31, so 27 December 2008 is 8627 and dates
// before 2000 are negative; no date has the code 0. RollCalendar makes
// today's code with it and keeps it as the counters' dayStamp.
INT MakeDayStamp(int year, int month, int day);
// The month a stamp belongs to, its year included: (year − 2000) × 20 + month
// for every stamp that MakeDayStamp makes, dates before 2000 too (the stamp
// is divided by 50 rounding down, and the day is always below 50).
// RollCalendar compares today's month with the kept stamp's through it,
// so that January of one year does not carry into January of the next; the
// stamp 0 of a counter file not yet written is month 0, which is no date's.
int StampMonth(INT stamp);
// The date a stamp names (year, month and day filled, the rest 0); false
// for a stamp that names none (0, before any day was stamped, or a
// hand-made number) or a year beyond four digits.
bool DateOfDayStamp(INT stamp, SYSTEMTIME* date);
