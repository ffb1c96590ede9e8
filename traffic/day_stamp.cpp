/*
 * Packs a date into one signed number unchecked, and takes it apart with division that rounds
 * down, so that dates before 2000 work too.
 */
#include "traffic/day_stamp.h"

namespace {

constexpr int kDaysPart = 50;  // the day is below 50, so a stamp divides into month and day
constexpr int kYearPart = 1000;
constexpr int kStampYearBase = 2000;
constexpr int kMonthsInYear = 12;
constexpr int kLongestMonth = 31;
// The years a date of four digits can name.
constexpr int kFirstYear = 1000;
constexpr int kLastYear = 9999;

}  // namespace

INT MakeDayStamp(int year, int month, int day) {
  return (year - 2000) * 1000 + month * kDaysPart + day;
}

int StampMonth(INT stamp) {
  const INT quotient = stamp / kDaysPart;
  // 27 December 1999 is -373: the quotient is -7 and the remainder -23, so the month is -8, which
  // is -1 × 20 + 12.
  return stamp % kDaysPart < 0 ? quotient - 1 : quotient;
}

bool DateOfDayStamp(INT stamp, SYSTEMTIME* date) {
  // Here -373 gives year part -1, which leaves a rest of 627: month 12, day 27.
  const INT yearPart = stamp >= 0 ? stamp / kYearPart : -((kYearPart - 1 - stamp) / kYearPart);
  const INT rest = stamp - yearPart * kYearPart;
  const int year = kStampYearBase + yearPart;
  const int month = rest / kDaysPart;
  const int day = rest % kDaysPart;
  if (month < 1 || month > kMonthsInYear || day < 1 || day > kLongestMonth) return false;
  if (year < kFirstYear || year > kLastYear) return false;
  *date = SYSTEMTIME{};
  date->wYear = static_cast<WORD>(year);
  date->wMonth = static_cast<WORD>(month);
  date->wDay = static_cast<WORD>(day);
  return true;
}
