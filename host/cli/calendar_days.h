// Days and months as the command line names them: today on the device's
// clock, and the texts "YYYY-MM-DD" and "YYYY-MM", written and read.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace host::cli {

std::chrono::year_month_day Today();
std::string DayText(const std::chrono::year_month_day& day);
std::string MonthText(const std::chrono::year_month& month);

// The day that "YYYY-MM-DD" names, or the month of "YYYY-MM"; none for any
// other text, or a day that no month has (31 February).
std::optional<std::chrono::sys_days> DayOfText(std::string_view text);
std::optional<std::chrono::year_month> MonthOfText(std::string_view text);

}  // namespace host::cli
