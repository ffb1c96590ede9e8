/*
 * Turns dates into zero-padded texts and back. The day functions build on the month ones: DayText
 * appends the day to MonthText's result, and DayOfText hands its first seven characters to
 * MonthOfText. A text that fails a check of length, dash or range yields no value.
 */
#include "host/cli/calendar_days.h"

#include <cstdio>

#include "host/system/clock.h"
#include "host/system/text_fields.h"

namespace host::cli {

namespace {

constexpr std::size_t kMonthTextSize = 7;  // YYYY-MM
constexpr std::size_t kDayTextSize = 10;   // YYYY-MM-DD

}  // namespace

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

std::optional<std::chrono::sys_days> DayOfText(std::string_view text) {
  // The length is tested first, which keeps the index and the substr calls below inside the text.
  // In "2008-12-05" the second dash is at index 7 and the day starts at 8.
  if (text.size() != kDayTextSize || text[kMonthTextSize] != '-') return std::nullopt;
  const std::optional<std::chrono::year_month> month = MonthOfText(text.substr(0, kMonthTextSize));
  const std::optional<unsigned> day = ParseDecimal(text.substr(kMonthTextSize + 1), 1u, 31u);
  if (!month || !day) return std::nullopt;
  const std::chrono::year_month_day date = *month / std::chrono::day{*day};
  // The ranges above let 2009-02-31 through. Without this test the conversion to sys_days would
  // carry it over to 3 March.
  if (!date.ok()) return std::nullopt;
  return std::chrono::sys_days(date);
}

std::optional<std::chrono::year_month> MonthOfText(std::string_view text) {
  if (text.size() != kMonthTextSize || text[4] != '-') return std::nullopt;
  const std::optional<int> year = ParseDecimal(text.substr(0, 4), 0, 9999);
  const std::optional<unsigned> month = ParseDecimal(text.substr(5), 1u, 12u);
  if (!year || !month) return std::nullopt;
  return std::chrono::year{*year} / std::chrono::month{*month};
}

}  // namespace host::cli
