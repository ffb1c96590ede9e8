// Dates of the machine's local clock as the command line's tests write
// them into fixtures: today, its texts and the counter file's day stamp.
#pragma once

#include <chrono>
#include <string>

namespace tests {

std::chrono::sys_days LocalToday();
std::chrono::year_month MonthOf(std::chrono::sys_days day);
// "YYYY-MM-DD" and "YYYY-MM".
std::string DateText(std::chrono::sys_days day);
std::string MonthText(std::chrono::year_month month);
// The counter file's day stamp: (year - 2000) * 1000 + month * 50 + day.
int DayStampOf(std::chrono::sys_days day);

}  // namespace tests
