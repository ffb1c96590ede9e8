#include "host/cli/calendar_days.h"

#include <cstdio>

#include "host/system/clock.h"

namespace host::cli {

std::chrono::year_month_day Today() {
  const SYSTEMTIME now = clock::LocalTime();
  return std::chrono::year{now.wYear} / std::chrono::month{now.wMonth} / std::chrono::day{now.wDay};
}

std::string DayText(const std::chrono::year_month_day& day) {
  char text[16];
  std::snprintf(text, sizeof text, "%s-%02u", MonthText(day.year() / day.month()).c_str(),
                static_cast<unsigned>(day.day()));
  return text;
}

std::string MonthText(const std::chrono::year_month& month) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u", static_cast<int>(month.year()),
                static_cast<unsigned>(month.month()));
  return text;
}

}  // namespace host::cli
