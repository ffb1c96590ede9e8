#include "traffic/day_stamp.h"

namespace {

constexpr int kDaysPart = 50;  // the day is below 50, so a stamp divides into month and day

}  // namespace

INT MakeDayStamp(int year, int month, int day) {
  return (year - 2000) * 1000 + month * kDaysPart + day;
}

int StampMonth(INT stamp) {
  const INT quotient = stamp / kDaysPart;
  return stamp % kDaysPart < 0 ? quotient - 1 : quotient;
}
