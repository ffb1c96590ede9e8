// The daily history on the scripted device: each day that a copy saw is
// kept with what the day counters held when it closed, each month with its
// month counters, oldest first; a day that ended while no copy ran is kept
// at the next start from the counter file, a day no copy saw has no line;
// a damaged or oversized file is set aside; the bound of 400 days; and
// "history" 0 keeps nothing.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/app_state.h"
#include "host/dialup/script.h"
#include "host/events/scripted.h"
#include "host/system/clock.h"
#include "platform/windows.h"
#include "tests/support/program_harness.h"

namespace {

using harness::CloseProgramAt;
namespace script = host::dialup_script;
using host::scripted::At;

constexpr char kHistoryFile[] = "Windows/history.txt";
constexpr DWORD kKilobyte = 1024;

SYSTEMTIME Local(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second = 0) {
  return SYSTEMTIME{year, month, 0, day, hour, minute, second, 0};
}

void SetClockAt(std::int64_t timeMs, const SYSTEMTIME& local) {
  At(timeMs, [local] { host::clock::SetVirtualLocalTime(local); });
}

class DailyHistory : public testing::Test {
 protected:
  explicit DailyHistory(const SYSTEMTIME& start = Local(2009, 1, 30, 9, 0))
      : device_({.start = start}) {
    harness::WriteFile(device_.RegistryPath(), harness::SettingsWithTargetGprs(registry_));
    script::UseScriptedDialup();
  }

  std::string History() const { return harness::ReadFile(device_.DevicePath(kHistoryFile)); }
  bool HistoryExists() const { return std::filesystem::exists(device_.DevicePath(kHistoryFile)); }

  // A session of `sent` and `received` bytes on a new link of GPRS, from
  // `fromMs` to `untilMs`; its counts come a tick after it is up.
  void SessionAt(std::int64_t fromMs, std::int64_t untilMs, DWORD sent, DWORD received) {
    At(fromMs, [this] { link_ = script::Connect(u"GPRS"); });
    At(fromMs + 15000, [this, sent, received] { script::SetCounts(link_, sent, received); });
    At(untilMs, [this] { script::Drop(link_); });
  }

  std::string registry_;
  harness::ScriptedDevice device_;
  HRASCONN link_{};
};

// 30 January: a session of 100 KB in and 10 KB out, then one from 23:59:30
// to 00:01:00 of 31 January (5 KB out, 70 KB in), which counts in the 31st.
// The copy ends on the 31st; none runs on 1 February; the next starts on
// 2 February and closes the 31st and January at once, from the counter
// file. A session on the 2nd (3 KB in), then midnight: the 2nd closes.
TEST_F(DailyHistory, EachDayThatACopySawHasItsLineAndEachMonthItsTotal) {
  SessionAt(5000, 40000, 10 * kKilobyte, 100 * kKilobyte);
  SetClockAt(60000, Local(2009, 1, 30, 23, 59, 30));
  SessionAt(61000, 150000, 5 * kKilobyte, 70 * kKilobyte);
  std::string afterMidnight;
  At(140000, [&] { afterMidnight = History(); });
  SetClockAt(200000, Local(2009, 1, 31, 22, 0));
  CloseProgramAt(230000);
  ASSERT_EQ(device_.RunProgram(), 0);
  EXPECT_EQ(afterMidnight, "wenlox-history 1\n2009-01-30 100 10\n")
      << "the 30th closes at the first check after midnight, without the running session";

  host::clock::SetVirtualLocalTime(Local(2009, 2, 2, 9, 0));
  std::string atStart;
  At(host::scripted::Now() + 1000, [&] { atStart = History(); });
  const std::int64_t second = host::scripted::Now();
  SessionAt(second + 5000, second + 40000, 0, 3 * kKilobyte);
  SetClockAt(second + 60000, Local(2009, 2, 2, 23, 59, 50));
  CloseProgramAt(second + 120000);
  ASSERT_EQ(device_.RunProgram(), 0);

  const std::string january =
      "wenlox-history 1\n2009-01-30 100 10\n2009-01-31 70 5\n2009-01 170 15\n";
  EXPECT_EQ(atStart, january) << "closed at the start, from the counter file; no 1 February";
  EXPECT_EQ(History(), january + "2009-02-02 3 0\n");
}

// A kill after the day closed, before the counter file took the new day:
// the next start finds the old day in the file again, and keeps the line
// that the first close wrote.
TEST_F(DailyHistory, ADayClosedTwiceKeepsItsFirstLine) {
  SessionAt(5000, 40000, 10 * kKilobyte, 100 * kKilobyte);
  SetClockAt(60000, Local(2009, 1, 31, 0, 0, 5));
  CloseProgramAt(120000);
  ASSERT_EQ(device_.RunProgram(), 0);
  harness::WriteFile(device_.DevicePath("Windows/info.tm"), "50 5 50 5 50 5 9080");
  CloseProgramAt(host::scripted::Now() + 5000);
  ASSERT_EQ(device_.RunProgram(), 0);
  EXPECT_EQ(History(), "wenlox-history 1\n2009-01-30 100 10\n");
}

// The second close of that day adds nothing to the history: the file
// is not written again (it stays the same file).
TEST_F(DailyHistory, ADayClosedTwiceLeavesTheFileAsItWas) {
  SessionAt(5000, 40000, 10 * kKilobyte, 100 * kKilobyte);
  SetClockAt(60000, Local(2009, 1, 31, 0, 0, 5));
  CloseProgramAt(120000);
  ASSERT_EQ(device_.RunProgram(), 0);
  const unsigned long first = harness::FileIdentity(device_.DevicePath(kHistoryFile));
  ASSERT_NE(first, 0u);
  harness::WriteFile(device_.DevicePath("Windows/info.tm"), "50 5 50 5 50 5 9080");
  CloseProgramAt(host::scripted::Now() + 5000);
  ASSERT_EQ(device_.RunProgram(), 0);
  EXPECT_EQ(harness::FileIdentity(device_.DevicePath(kHistoryFile)), first);
  EXPECT_EQ(History(), "wenlox-history 1\n2009-01-30 100 10\n");
}

struct DamagedCase {
  const char* name;
  std::string content;
  friend void PrintTo(const DamagedCase& row, std::ostream* out) { *out << row.name; }
};

class DamagedHistory : public DailyHistory, public testing::WithParamInterface<DamagedCase> {};

// A damaged file is set aside whole, said once on standard error, and the
// history begins again with the day that closes.
TEST_P(DamagedHistory, IsSetAsideAndBegunAgain) {
  harness::WriteFile(device_.DevicePath(kHistoryFile), GetParam().content);
  SessionAt(5000, 40000, 10 * kKilobyte, 100 * kKilobyte);
  SetClockAt(60000, Local(2009, 1, 31, 0, 0, 5));
  SetClockAt(130000, Local(2009, 2, 1, 0, 0, 5));
  CloseProgramAt(200000);
  testing::internal::CaptureStderr();
  ASSERT_EQ(device_.RunProgram(), 0);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(History(), "wenlox-history 1\n2009-01-30 100 10\n2009-01-31 0 0\n2009-01 100 10\n");
  const std::string setAside = harness::ReadFile(device_.DevicePath("Windows/history.txt.bad"));
  EXPECT_EQ(setAside.size(), GetParam().content.size());
  EXPECT_TRUE(setAside == GetParam().content) << "the damaged file is set aside whole";
  const std::string said =
      "wenlox: \\Windows\\history.txt is damaged: it is kept as \\Windows\\history.txt.bad, "
      "and a new history begins\n";
  EXPECT_EQ(errors, said);
}

std::string Oversized() {
  std::string content = "wenlox-history 1\n";
  while (content.size() <= std::size_t{2} * 1024 * 1024) {
    content += "2008-12-31 1 1 a field of a later version\n";
  }
  return content;
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedHistory,
    testing::Values(DamagedCase{"another kind of file", "GIF89a\n2009-01-29 5 5\n"},
                    DamagedCase{"no version", "wenlox-history\n2009-01-29 5 5\n"},
                    DamagedCase{"empty", ""}, DamagedCase{"larger than any history", Oversized()}),
    [](const testing::TestParamInfo<DamagedCase>& info) {
      std::string name = info.param.name;
      for (char& unit : name) {
        if (!std::isalnum(static_cast<unsigned char>(unit))) unit = '_';
      }
      return name;
    });

// Lines and fields a reader does not know are left out; the 400 newest
// days stay, and every month.
TEST_F(DailyHistory, KeepsTheNewestFourHundredDaysAndEveryMonth) {
  std::ostringstream content;
  content << "wenlox-history 1\nsomething of a later version\n";
  std::chrono::sys_days day = std::chrono::year{2007} / 12 / 1;
  for (int count = 0; count < 400; ++count, day += std::chrono::days(1)) {
    const std::chrono::year_month_day date{day};
    char line[64];
    std::snprintf(line, sizeof line, "%04d-%02u-%02u %d 1 extra\n", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), count);
    content << line;
  }
  content << "2007-12 10 20\n2008-01 30 40\n2009-13 1 1\n2009-01-7 1 1\n";
  harness::WriteFile(device_.DevicePath(kHistoryFile), content.str());
  SetClockAt(5000, Local(2009, 1, 31, 0, 0, 5));
  CloseProgramAt(60000);
  ASSERT_EQ(device_.RunProgram(), 0);
  const std::string history = History();
  const std::vector<std::string> lines = harness::Lines(history);
  ASSERT_EQ(lines.size(), 1u + 400 + 2);
  EXPECT_EQ(lines[0], "wenlox-history 1");
  EXPECT_EQ(lines[1], "2007-12-02 1 1") << "the oldest day went";
  EXPECT_EQ(lines[402], "2009-01-30 0 0");
  EXPECT_NE(history.find("2007-12-31 30 1\n2007-12 10 20\n2008-01-01 31 1\n"), std::string::npos)
      << "each month after its days";
  EXPECT_NE(history.find("2008-01-31 61 1\n2008-01 30 40\n"), std::string::npos);
  EXPECT_NE(history.find("2009-01-03 399 1\n2009-01-30 0 0\n"), std::string::npos);
}

TEST_F(DailyHistory, SwitchedOffKeepsNothing) {
  harness::WriteFile(device_.RegistryPath(),
                     harness::SettingsWithTargetGprs("\"history\"=dword:00000000\n"));
  SessionAt(5000, 40000, 10 * kKilobyte, 100 * kKilobyte);
  SetClockAt(60000, Local(2009, 2, 1, 0, 0, 5));
  CloseProgramAt(120000);
  ASSERT_EQ(device_.RunProgram(), 0);
  EXPECT_FALSE(HistoryExists());
}

}  // namespace
