#include "plan/plan_dates.h"

namespace {

constexpr int kMonthsInYear = 12;
// 2000-01-01 as a count of days from the civil calendar's 0000-03-01.
constexpr INT kDaysBefore2000 = 730425;

// Days from 0000-03-01 (years start in March, so that February is last).
INT CivilDays(int year, int month, int day) {
  const int shifted = month <= 2 ? year - 1 : year;
  const int era = (shifted >= 0 ? shifted : shifted - 399) / 400;
  const int yearOfEra = shifted - era * 400;
  const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra;
}

// The day of month `month` of `year` on which a cycle of start day
// `cycleDay` begins: that day, or the 1st of the next month when the month
// is shorter.
INT StartInMonth(int year, int month, int cycleDay) {
  if (cycleDay <= DaysInMonth(year, month)) return DayNumberOf(year, month, cycleDay);
  return DayNumberOf(year, month, DaysInMonth(year, month)) + 1;
}

}  // namespace

INT DayNumberOf(int year, int month, int day) {
  return CivilDays(year, month, day) - kDaysBefore2000;
}

INT DayNumberOf(const SYSTEMTIME& date) { return DayNumberOf(date.wYear, date.wMonth, date.wDay); }

SYSTEMTIME DateOfDayNumber(INT dayNumber) {
  const INT days = dayNumber + kDaysBefore2000;
  const int era = (days >= 0 ? days : days - 146096) / 146097;
  const int dayOfEra = days - era * 146097;
  const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int shiftedMonth = (5 * dayOfYear + 2) / 153;
  SYSTEMTIME date{};
  date.wDay = static_cast<WORD>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  date.wMonth = static_cast<WORD>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  date.wYear = static_cast<WORD>(yearOfEra + era * 400 + (date.wMonth <= 2 ? 1 : 0));
  return date;
}

int DaysInMonth(int year, int month) {
  const int nextYear = month == kMonthsInYear ? year + 1 : year;
  const int nextMonth = month == kMonthsInYear ? 1 : month + 1;
  return DayNumberOf(nextYear, nextMonth, 1) - DayNumberOf(year, month, 1);
}

INT CycleStartOn(INT day, int cycleDay) {
  const SYSTEMTIME date = DateOfDayNumber(day);
  if (cycleDay == 0) return DayNumberOf(date.wYear, date.wMonth, 1);
  const INT thisMonth = StartInMonth(date.wYear, date.wMonth, cycleDay);
  if (thisMonth <= day) return thisMonth;
  const int year = date.wMonth == 1 ? date.wYear - 1 : date.wYear;
  const int month = date.wMonth == 1 ? kMonthsInYear : date.wMonth - 1;
  return StartInMonth(year, month, cycleDay);
}

// The first start after `start` among those of its own month and the next:
// a start moved out of a short month comes before its month's own start.
INT NextCycleStart(INT start, int cycleDay) {
  const SYSTEMTIME date = DateOfDayNumber(start);
  if (cycleDay == 0) {
    const int year = date.wMonth == kMonthsInYear ? date.wYear + 1 : date.wYear;
    const int month = date.wMonth == kMonthsInYear ? 1 : date.wMonth + 1;
    return DayNumberOf(year, month, 1);
  }
  int year = date.wYear;
  int month = date.wMonth;
  for (;;) {
    const INT candidate = StartInMonth(year, month, cycleDay);
    if (candidate > start) return candidate;
    year = month == kMonthsInYear ? year + 1 : year;
    month = month == kMonthsInYear ? 1 : month + 1;
  }
}
