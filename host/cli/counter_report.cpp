/*
 * Reads the counter file and turns its numbers into display texts, sums and dates. ReadCounterFile
 * keeps three outcomes apart: no value when opening fails, a default reading when there is no such
 * file, and a counted one once the file is open. PeriodsOn then uses the day stamp to decide which
 * stored figures still belong to the given day and its month.
 */
#include "host/cli/counter_report.h"

#include <cerrno>
#include <cstdio>

#include "host/cli/calendar_days.h"
#include "host/system/device_paths.h"
#include "host/system/diagnostics.h"
#include "host/system/utf8.h"
#include "platform/files.h"
#include "platform/format.h"

namespace host::cli {

namespace {

constexpr char16_t kCounterFile[] = u"\\Windows\\info.tm";
constexpr std::uint32_t kLargestKilobyteText = 999;
constexpr double kMegabytesPerKilobyte = 0.0009765625;  // 2^-10, exact
constexpr int kTextUnits = 100;

// A day stamp is (year - 2000) * 1000 + month * 50 + day.
constexpr int kStampYearBase = 2000;
constexpr int kStampPerYear = 1000;
constexpr int kStampPerMonth = 50;

}  // namespace

std::optional<std::string> CounterFilePath() { return HostPathOf(kCounterFile); }

std::optional<CounterReading> ReadCounterFile() {
  FileStream* file = _wfopen(kCounterFile, u"r");
  if (file == nullptr) {
    // Nor is there one when its folder is missing, or a file is in its place.
    if (errno == ENOENT || errno == ENOTDIR) return CounterReading{};
    return std::nullopt;
  }
  CounterReading reading{.counted = true, .figures = {}};
  CounterFigures& figures = reading.figures;
  // The order here is the order of the numbers in the file.
  INT* const destinations[] = {&figures.dayIn,    &figures.dayOut,  &figures.monthIn,
                               &figures.monthOut, &figures.totalIn, &figures.totalOut,
                               &figures.dayStamp};
  for (INT* destination : destinations) {
    // Stops at the first number that is missing or malformed; the fields from there on keep their
    // initial values.
    if (fwscanf(file, u"%d", destination) != 1) break;
  }
  fclose(file);
  return reading;
}

void SayNoHome(std::string_view file) {
  Say("no home for " + std::string(file) +
      ": neither XDG_DATA_HOME nor HOME names an absolute folder, and the account has no home "
      "folder");
}

std::optional<CounterReading> ReadCounterFileOrSayWhy() {
  // Asked before opening, so that a missing home folder gets its own message.
  if (!CounterFilePath()) {
    SayNoHome("the counter file");
    return std::nullopt;
  }
  return ReadCounterFile();
}

std::string DisplayText(std::uint32_t kilobytes) {
  WCHAR text[kTextUnits];
  // 999 gives "999k", while 1000 is already shown in megabytes, as "0.98m"; 1536 gives "1.50m".
  if (kilobytes <= kLargestKilobyteText) {
    wsprintfW(text, u"%dk", static_cast<int>(kilobytes));
  } else {
    wsprintfW(text, u"%.2fm", static_cast<double>(kilobytes) * kMegabytesPerKilobyte);
  }
  return ToUtf8(text);
}

std::uint32_t SumOf(INT in, INT out) {
  // Added as unsigned, so that 1500000000 and 1500000000 give 3000000000, which a signed INT could
  // not hold.
  return static_cast<std::uint32_t>(in) + static_cast<std::uint32_t>(out);
}

std::optional<std::chrono::year_month_day> DayOfStamp(INT stamp) {
  // Division rounded down, also below zero, which keeps `rest` within 0 to 999. Stamp 8605 gives
  // year 8 and rest 605, so 5 December 2008; stamp -395 gives year -1 and the same rest, so 5
  // December 1999.
  const int yearPart =
      stamp >= 0 ? stamp / kStampPerYear : -((kStampPerYear - 1 - stamp) / kStampPerYear);
  const int rest = stamp - yearPart * kStampPerYear;
  const int month = rest / kStampPerMonth;
  const int day = rest % kStampPerMonth;
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  return std::chrono::year{kStampYearBase + yearPart} / month / day;
}

std::string DateOfDayStamp(INT stamp) {
  const std::optional<std::chrono::year_month_day> day = DayOfStamp(stamp);
  return day ? DayText(*day) : "";
}

PeriodFigures PeriodsOn(const CounterFigures& figures, const std::chrono::year_month_day& today) {
  const std::optional<std::chrono::year_month_day> stamped = DayOfStamp(figures.dayStamp);
  PeriodFigures periods;
  // Figures of another month, or with an unreadable stamp, are left out altogether. With the month
  // right and the day different only the month's count: stamp 8605 on 7 December 2008 keeps the
  // month's figures and leaves the day's at their defaults.
  if (!stamped || stamped->year() != today.year() || stamped->month() != today.month()) {
    return periods;
  }
  periods.monthIn = static_cast<std::uint32_t>(figures.monthIn);
  periods.monthOut = static_cast<std::uint32_t>(figures.monthOut);
  if (stamped->day() != today.day()) return periods;
  periods.dayIn = static_cast<std::uint32_t>(figures.dayIn);
  periods.dayOut = static_cast<std::uint32_t>(figures.dayOut);
  return periods;
}

}  // namespace host::cli
