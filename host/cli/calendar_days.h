// Days and months as the command line names them: today on the device's
// clock, and the texts "YYYY-MM-DD" and "YYYY-MM".
#pragma once

#include <chrono>
#include <string>

namespace host::cli {

std::chrono::year_month_day Today();
std::string DayText(const std::chrono::year_month_day& day);
std::string MonthText(const std::chrono::year_month& month);

}  // namespace host::cli
