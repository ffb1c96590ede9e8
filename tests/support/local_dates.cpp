/*
 * Takes today's date from the local clock as a day count and turns such days into months, padded
 * texts and number stamps. DateText builds on MonthText, so the two agree on year and month.
 */
#include "tests/support/local_dates.h"

#include <cstdio>
#include <ctime>

namespace tests {

using std::chrono::sys_days;
using std::chrono::year_month;
using std::chrono::year_month_day;

sys_days LocalToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 mean March 2024.
  return sys_days(std::chrono::year{local.tm_year + 1900} /
                  std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)} /
                  std::chrono::day{static_cast<unsigned>(local.tm_mday)});
}

year_month MonthOf(sys_days day) {
  const year_month_day date{day};
  return date.year() / date.month();
}

std::string DateText(sys_days day) {
  const year_month_day date{day};
  char text[16];
  std::snprintf(text, sizeof text, "%s-%02u", MonthText(date.year() / date.month()).c_str(),
                static_cast<unsigned>(date.day()));
  return text;
}

std::string MonthText(year_month month) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u", static_cast<int>(month.year()),
                static_cast<unsigned>(month.month()));
  return text;
}

int DayStampOf(sys_days day) {
  const year_month_day date{day};
  // For 2024-03-15 this is 24000 + 150 + 15 = 24165. Steps of 50 exceed any day of the month, so
  // later dates give larger stamps.
  return (static_cast<int>(date.year()) - 2000) * 1000 +
         static_cast<int>(static_cast<unsigned>(date.month())) * 50 +
         static_cast<int>(static_cast<unsigned>(date.day()));
}

}  // namespace tests
