/*
 * Converts between a SYSTEMTIME and a signed millisecond count by way of a day number, so dates
 * before 1970 are negative values. One direction normalises the month, counts days and adds the
 * time of day; the other splits off whole days first and rebuilds date and time from the two
 * parts. Both count years from March in 400-year eras of 146097 days, after which the calendar
 * repeats.
 */
#include "host/system/calendar_math.h"

namespace host::calendar {

namespace {

constexpr std::int64_t kMsPerSecond = 1000;
constexpr std::int64_t kMsPerMinute = 60 * kMsPerSecond;
constexpr std::int64_t kMsPerHour = 60 * kMsPerMinute;
constexpr std::int64_t kMsPerDay = 24 * kMsPerHour;

// Rounds toward negative infinity for a positive divisor, where plain division rounds toward zero:
// -1 by 12 gives -1, not 0.
std::int64_t FloorDivide(std::int64_t value, std::int64_t divisor) {
  std::int64_t quotient = value / divisor;
  return (value % divisor < 0) ? quotient - 1 : quotient;
}

// Days since 1970-01-01 of a proleptic Gregorian date; years are counted
// from March so that the leap day falls at the end of the year.
std::int64_t DaysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day) {
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = FloorDivide(year, 400);
  const std::int64_t yearOfEra = year - era * 400;
  const std::int64_t shiftedMonth = month > 2 ? month - 3 : month + 9;
  // The fraction gives the days before each month counted from March: 0 for March, 31 for April,
  // 61 for May.
  const std::int64_t dayOfYear = (153 * shiftedMonth + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

struct CivilDate {
  std::int64_t year;
  int month;
  int day;
};

CivilDate CivilFromDays(std::int64_t days) {
  days += 719468;
  const std::int64_t era = FloorDivide(days, 146097);
  const std::int64_t dayOfEra = days - era * 146097;
  // Takes the leap days out before dividing by 365; the last term keeps an era's final day in year
  // 399: (146096 - 100 + 4 - 1) / 365 = 399.
  const std::int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  const int month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  return {year, month, day};
}

}  // namespace

std::int64_t ToMilliseconds(const SYSTEMTIME& time) {
  // Months beyond 12 carry into the year before the day count is taken.
  const std::int64_t monthIndex = static_cast<std::int64_t>(time.wMonth) - 1;
  // Month 14 becomes February of the next year, and month 0 December of the previous one.
  const std::int64_t year = time.wYear + FloorDivide(monthIndex, 12);
  const std::int64_t month = monthIndex - FloorDivide(monthIndex, 12) * 12 + 1;
  const std::int64_t days = DaysFromCivil(year, month, 1) + time.wDay - 1;
  return days * kMsPerDay + time.wHour * kMsPerHour + time.wMinute * kMsPerMinute +
         time.wSecond * kMsPerSecond + time.wMilliseconds;
}

SYSTEMTIME FromMilliseconds(std::int64_t milliseconds) {
  // Flooring keeps msOfDay within 0 to 86399999: -1 gives day -1 at 23:59:59.999.
  const std::int64_t days = FloorDivide(milliseconds, kMsPerDay);
  const std::int64_t msOfDay = milliseconds - days * kMsPerDay;
  const CivilDate date = CivilFromDays(days);
  SYSTEMTIME time{};
  time.wYear = static_cast<WORD>(date.year);
  time.wMonth = static_cast<WORD>(date.month);
  time.wDay = static_cast<WORD>(date.day);
  // 1 January 1970 was a Thursday.
  time.wDayOfWeek = static_cast<WORD>(days + 4 - FloorDivide(days + 4, 7) * 7);
  time.wHour = static_cast<WORD>(msOfDay / kMsPerHour);
  time.wMinute = static_cast<WORD>(msOfDay % kMsPerHour / kMsPerMinute);
  time.wSecond = static_cast<WORD>(msOfDay % kMsPerMinute / kMsPerSecond);
  time.wMilliseconds = static_cast<WORD>(msOfDay % kMsPerSecond);
  return time;
}

}  // namespace host::calendar
