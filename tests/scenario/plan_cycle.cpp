// The data plan's cycle on the scripted device: with a start day it counts
// each byte once as the month does, begins on its day (or on the 1st after
// a month without it) through a year of days, splits a session running at
// its start there, follows a clock set back a little; with start day 0 it
// is the month; a change of the start day rebuilds it from the daily
// history, partial when the history lacks days; and today's allowance is
// what was left at midnight over the days left.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>

#include "app/app_state.h"
#include "host/dialup/script.h"
#include "host/events/scripted.h"
#include "host/system/clock.h"
#include "plan/plan.h"
#include "plan/plan_dates.h"
#include "platform/windows.h"
#include "tests/support/active_connections.h"
#include "tests/support/case_names.h"
#include "tests/support/program_harness.h"

namespace {

namespace script = host::dialup_script;
using host::scripted::At;
using host::scripted::Now;

constexpr DWORD kKilobyte = 1024;

SYSTEMTIME Local(int year, int month, int day, int hour, int minute, int second = 0) {
  return SYSTEMTIME{static_cast<WORD>(year),
                    static_cast<WORD>(month),
                    0,
                    static_cast<WORD>(day),
                    static_cast<WORD>(hour),
                    static_cast<WORD>(minute),
                    static_cast<WORD>(second),
                    0};
}

std::string DateText(INT day) {
  const SYSTEMTIME date = DateOfDayNumber(day);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.wYear, date.wMonth, date.wDay);
  return text;
}

// The value of a line "key value..." of the plan file; empty without one.
std::string PlanLine(const std::string& file, const std::string& key) {
  std::istringstream lines(file);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(key + " ", 0) == 0) return line.substr(key.size() + 1);
  }
  return "";
}

class PlanCycle : public testing::Test {
 protected:
  explicit PlanCycle(const SYSTEMTIME& start) : device_({.start = start}) {
    script::UseScriptedDialup();
  }
  PlanCycle() : PlanCycle(Local(2009, 1, 13, 23, 58)) {}

  void Settings(const std::string& values) {
    harness::WriteFile(device_.RegistryPath(), harness::SettingsWithTargetGprs(values));
  }
  std::string PlanFile() const { return harness::ReadFile(device_.DevicePath("Windows/plan.txt")); }

  harness::ScriptedDevice device_;
};

// A session from 23:58 of the 13th to 00:01 of the 14th, the cycle's first
// day: 100 KB in before midnight, 50 KB after. The first poll after
// midnight leaves the 100 KB to the cycle before; the day and the month
// keep their own rule and count the whole session in the 14th.
TEST_F(PlanCycle, ASessionAcrossTheCyclesStartIsSplitThere) {
  Settings("\"cycleday\"=dword:0000000e\n");
  HRASCONN link{};
  At(1000, [&] { link = script::Connect(u"GPRS"); });
  At(15000, [&] { script::SetCounts(link, 0, 100 * kKilobyte); });
  // Midnight at 120 s; the poll at 130 s is the first after it.
  At(135000, [&] { script::SetCounts(link, 0, 150 * kKilobyte); });
  std::string before;
  At(155000, [&] { before = PlanFile(); });
  At(180000, [&] { script::Drop(link); });
  DWORD cycleIn = 0;
  At(200000, [&] { cycleIn = CycleInKb(); });
  harness::CloseProgramAt(205000);
  ASSERT_EQ(device_.RunProgram(), 0);
  EXPECT_EQ(PlanLine(before, "cycle"), "2009-01-14 2009-02-13") << before;
  EXPECT_EQ(cycleIn, 50u);
  EXPECT_EQ(PlanLine(PlanFile(), "counted"), "50 0");
  EXPECT_EQ(appState.traffic.dayIn, 150) << "the day keeps the whole session";
}

// With start day 0 the cycle is the calendar month: its figures are the
// month counters', and it begins on the 1st.
TEST_F(PlanCycle, StartDayZeroIsTheMonth) {
  Settings("\"quota\"=dword:00000064\n");
  harness::WriteFile(device_.DevicePath("Windows/info.tm"), "5 6 300 400 900 900 9063");
  HRASCONN link{};
  At(1000, [&] { link = script::Connect(u"GPRS"); });
  At(15000, [&] { script::SetCounts(link, 2 * kKilobyte, 10 * kKilobyte); });
  At(40000, [&] { script::Drop(link); });
  harness::CloseProgramAt(60000);
  ASSERT_EQ(device_.RunProgram(), 0);
  EXPECT_EQ(PlanLine(PlanFile(), "cycle"), "2009-01-01 2009-01-31");
  EXPECT_EQ(PlanLine(PlanFile(), "counted"), "310 402");
  EXPECT_EQ(PlanLine(PlanFile(), "used"), "712");
}

// A reset begins the cycle's use again from 0, whether it counts on its own
// or is the calendar month, whose counters stay as they are.
struct ResetCase {
  const char* name;
  const char* values;
  friend void PrintTo(const ResetCase& row, std::ostream* out) { *out << row.name; }
};

class AResetCycle : public PlanCycle, public testing::WithParamInterface<ResetCase> {};

TEST_P(AResetCycle, BeginsItsUseAgainFromZero) {
  Settings(GetParam().values);
  harness::WriteFile(device_.DevicePath("Windows/info.tm"), "5 6 300 400 900 900 9063");
  HRASCONN link{};
  At(1000, [&] { link = script::Connect(u"GPRS"); });
  At(15000, [&] { script::SetCounts(link, 2 * kKilobyte, 10 * kKilobyte); });
  At(40000, [&] { script::Drop(link); });
  DWORD usedBefore = 0;
  DWORD usedAfter = 0;
  At(45000, [&] {
    usedBefore = PlanUsedKb();
    ResetCycle();
    usedAfter = PlanUsedKb();
  });
  harness::CloseProgramAt(60000);
  ASSERT_EQ(device_.RunProgram(), 0);
  EXPECT_GT(usedBefore, 0u);
  EXPECT_EQ(usedAfter, 0u);
  EXPECT_EQ(PlanLine(PlanFile(), "used"), "0");
  EXPECT_EQ(appState.traffic.monthIn, 310) << "the month counters stay";
}

INSTANTIATE_TEST_SUITE_P(Cycles, AResetCycle,
                         testing::Values(ResetCase{"the calendar month",
                                                   "\"quota\"=dword:00000064\n"},
                                         ResetCase{"a cycle of its own",
                                                   "\"quota\"=dword:00000064\n"
                                                   "\"cycleday\"=dword:0000000a\n"}),
                         tests::RowName{});

// Before this run writes the counter file, the plan agrees with it as it
// was read at the start, so that a later start adds nothing twice.
TEST_F(PlanCycle, APlanWrittenBeforeTheCounterFileAgreesWithItAsRead) {
  Settings("\"quota\"=dword:00000064\n");
  harness::WriteFile(device_.DevicePath("Windows/info.tm"), "5 6 300 400 900 950 9063");
  std::string file;
  At(2000, [&] {
    SavePlan();
    file = PlanFile();
  });
  harness::CloseProgramAt(3000);
  ASSERT_EQ(device_.RunProgram(), 0);
  EXPECT_EQ(PlanLine(file, "agreed"), "900 950") << file;
}

// A correction to the figure the cycle already shows changes nothing that
// the plan file holds: the file is written once, then left as it is.
TEST_F(PlanCycle, ACorrectionThatChangesNothingLeavesTheFileAsItWas) {
  Settings("\"quota\"=dword:00000064\n");
  const std::string plan = device_.DevicePath("Windows/plan.txt");
  unsigned long first = 0, second = 0;
  At(2000, [&] {
    SetPlanUsedKb(PlanUsedKb() + 5);
    first = harness::FileIdentity(plan);
  });
  At(3000, [&] {
    SetPlanUsedKb(PlanUsedKb());
    second = harness::FileIdentity(plan);
  });
  harness::CloseProgramAt(4000);
  ASSERT_EQ(device_.RunProgram(), 0);
  ASSERT_NE(first, 0u);
  EXPECT_EQ(second, first);
  EXPECT_EQ(PlanLine(PlanFile(), "used"), "5") << PlanFile();
}

// A year, 2024, a leap year, of one session a day of (day of the year) KB
// in, for the start days 1, 14, 29 and 31: after each day's session the
// cycle holds the days from its start, as the test's own calendar says.
struct YearCase {
  int cycleDay;
  friend void PrintTo(const YearCase& row, std::ostream* out) { *out << row.cycleDay; }
};

class CyclesOfAYear : public PlanCycle, public testing::WithParamInterface<YearCase> {
 protected:
  CyclesOfAYear() : PlanCycle(Local(2023, 12, 31, 12, 0)) {}
};

INT DayNumberOfCivil(std::chrono::sys_days day) {
  using namespace std::chrono;
  return static_cast<INT>((day - sys_days{year{2000} / 1 / 1}).count());
}

std::chrono::sys_days CivilStart(std::chrono::sys_days day, int cycleDay) {
  using namespace std::chrono;
  const year_month_day date{day};
  const auto startIn = [cycleDay](year_month month) {
    const sys_days last{month / std::chrono::last};
    const unsigned lastDay = static_cast<unsigned>(year_month_day{last}.day());
    if (static_cast<unsigned>(cycleDay) <= lastDay) return sys_days{month / cycleDay};
    return last + days(1);
  };
  const year_month month{date.year(), date.month()};
  if (startIn(month) <= day) return startIn(month);
  return startIn(month - months(1));
}

TEST_P(CyclesOfAYear, EveryDayCountsInItsCycle) {
  const int cycleDay = GetParam().cycleDay;
  char value[64];
  std::snprintf(value, sizeof value, "\"cycleday\"=dword:%08x\n", cycleDay);
  Settings(value);
  using namespace std::chrono;
  const sys_days first = year{2024} / 1 / 1;
  std::string failures;
  std::int64_t at = 5000;
  DWORD expected = 0;
  sys_days cycleStart = CivilStart(first, cycleDay);
  for (sys_days day = first; day < sys_days{year{2025} / 1 / 1}; day += days(1)) {
    const year_month_day date{day};
    const SYSTEMTIME morning =
        Local(static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
              static_cast<int>(static_cast<unsigned>(date.day())), 10, 0);
    const DWORD kb = static_cast<DWORD>((day - first).count() + 1);
    const sys_days start = CivilStart(day, cycleDay);
    if (start != cycleStart) expected = 0;
    cycleStart = start;
    expected += kb;
    At(at, [morning] { host::clock::SetVirtualLocalTime(morning); });
    At(at + 1000, [] { script::Connect(u"GPRS"); });
    At(at + 15000, [kb] { script::SetCounts(harness::ActiveConnectionOf(u"GPRS"), 0, kb * 1024); });
    At(at + 30000, [] { script::Drop(harness::ActiveConnectionOf(u"GPRS")); });
    At(at + 45000, [&failures, expected, start, day] {
      const std::string wanted = DateText(DayNumberOfCivil(start));
      if ((CycleInKb() != expected || DateText(PlanCycleStart()) != wanted) &&
          failures.size() < 2000) {
        failures += DateText(DayNumberOfCivil(day)) + ": cycle from " + DateText(PlanCycleStart()) +
                    " holds " + std::to_string(CycleInKb()) + " KB, not from " + wanted + " " +
                    std::to_string(expected) + " KB\n";
      }
    });
    at += 60000;
  }
  harness::CloseProgramAt(at);
  ASSERT_EQ(device_.RunProgram(), 0);
  EXPECT_EQ(failures, "");
}

INSTANTIATE_TEST_SUITE_P(StartDays, CyclesOfAYear,
                         testing::Values(YearCase{1}, YearCase{14}, YearCase{29}, YearCase{31}),
                         [](const testing::TestParamInfo<YearCase>& info) {
                           return "day" + std::to_string(info.param.cycleDay);
                         });

// A clock set back across the cycle's start by an hour (a summer time that
// ends at midnight) keeps the cycle and what it counted; one set back by
// months begins the cycle it names anew.
TEST_F(PlanCycle, AClockSetBackALittleKeepsTheCycle) {
  Settings("\"cycleday\"=dword:0000000e\n");
  HRASCONN link{};
  At(1000, [&] { link = script::Connect(u"GPRS"); });
  At(125000, [&] { script::SetCounts(link, 0, 40 * kKilobyte); });
  At(140000, [&] { script::Drop(link); });
  At(150000, [] { host::clock::SetVirtualLocalTime(Local(2009, 1, 13, 23, 30)); });
  std::string afterAnHour;
  At(220000, [&] { afterAnHour = PlanFile(); });
  At(230000, [] { host::clock::SetVirtualLocalTime(Local(2008, 9, 20, 12, 0)); });
  harness::CloseProgramAt(300000);
  ASSERT_EQ(device_.RunProgram(), 0);
  EXPECT_EQ(PlanLine(afterAnHour, "cycle"), "2009-01-14 2009-02-13");
  EXPECT_EQ(PlanLine(afterAnHour, "counted"), "40 0");
  EXPECT_EQ(PlanLine(PlanFile(), "cycle"), "2008-09-14 2008-10-13");
  EXPECT_EQ(PlanLine(PlanFile(), "counted"), "0 0");
}

// The start day changes from the month to the 10th on the 20th: the cycle
// is counted again from the history's days 10 to 19 and today's counters;
// a day the history lacks makes it partial, counted since its first known
// day.
struct RebuildCase {
  const char* name;
  std::string history;
  const char* counted;
  const char* partial;
  friend void PrintTo(const RebuildCase& row, std::ostream* out) { *out << row.name; }
};

class ARebuiltCycle : public PlanCycle, public testing::WithParamInterface<RebuildCase> {
 protected:
  ARebuiltCycle() : PlanCycle(Local(2009, 1, 20, 9, 0)) {}
};

std::string HistoryOfDays(int first, int last, int skipped) {
  std::string history = "wenlox-history 1\n2009-01-08 1000 1000\n2009-01-09 1000 1000\n";
  for (int day = first; day <= last; ++day) {
    if (day == skipped) continue;
    char line[64];
    std::snprintf(line, sizeof line, "2009-01-%02d %d 1\n", day, day);
    history += line;
  }
  return history;
}

TEST_P(ARebuiltCycle, ComesFromTheDailyHistory) {
  const RebuildCase& row = GetParam();
  Settings("\"quota\"=dword:00000064\n");
  harness::WriteFile(device_.DevicePath("Windows/info.tm"), "7 3 700 300 900 900 9070");
  harness::WriteFile(device_.DevicePath("Windows/history.txt"), row.history);
  At(5000, [] { ChangeCycleDay(10); });
  harness::CloseProgramAt(10000);
  ASSERT_EQ(device_.RunProgram(), 0);
  EXPECT_EQ(PlanLine(PlanFile(), "cycle"), "2009-01-10 2009-02-09");
  EXPECT_EQ(PlanLine(PlanFile(), "counted"), row.counted);
  EXPECT_EQ(PlanLine(PlanFile(), "partial"), row.partial);
}

INSTANTIATE_TEST_SUITE_P(
    Histories, ARebuiltCycle,
    testing::Values(
        // 10 + 11 + ... + 19 = 145, and today's 7.
        RebuildCase{"every day", HistoryOfDays(10, 19, 0), "152 13", "-"},
        RebuildCase{"the 15th missing", HistoryOfDays(10, 19, 15), "137 12", "2009-01-10"},
        RebuildCase{"the first days missing", HistoryOfDays(13, 19, 0), "119 10", "2009-01-13"},
        RebuildCase{"no history", "", "7 3", "2009-01-20"}),
    tests::RowName{});

// Today's allowance: what was left of the quota at midnight over the days
// left in the cycle, today included; never below 0, and fixed within the
// day. The cycle from the 14th; `counted` KB used before today.
struct AllowanceCase {
  const char* name;
  SYSTEMTIME today;
  DWORD quotaMb;
  int counted;
  const char* allowance;
  friend void PrintTo(const AllowanceCase& row, std::ostream* out) { *out << row.name; }
};

class Allowance : public testing::Test, public testing::WithParamInterface<AllowanceCase> {};

TEST_P(Allowance, IsWhatWasLeftAtMidnightOverTheDaysLeft) {
  const AllowanceCase& row = GetParam();
  harness::ScriptedDevice device({.start = row.today});
  char values[96];
  std::snprintf(values, sizeof values, "\"cycleday\"=dword:0000000e\n\"quota\"=dword:%08x\n",
                row.quotaMb);
  harness::WriteFile(device.RegistryPath(), harness::SettingsWithTargetGprs(values));
  const INT day = DayNumberOf(row.today);
  const INT start = CycleStartOn(day, 14);
  std::string plan = "wenlox-plan 1\ncycleday 14\ncycle " + DateText(start) + " " +
                     DateText(NextCycleStart(start, 14) - 1) + "\ncounted " +
                     std::to_string(row.counted) + " 0\n";
  harness::WriteFile(device.DevicePath("Windows/plan.txt"), plan);
  script::UseScriptedDialup();
  HRASCONN link{};
  At(1000, [&] { link = script::Connect(u"GPRS"); });
  At(15000, [&] { script::SetCounts(link, 0, 300 * kKilobyte); });
  At(40000, [&] { script::Drop(link); });
  std::string file;
  At(55000, [&] { file = harness::ReadFile(device.DevicePath("Windows/plan.txt")); });
  harness::CloseProgramAt(60000);
  ASSERT_EQ(device.RunProgram(), 0);
  EXPECT_EQ(PlanLine(file, "today"), row.allowance) << file;
  EXPECT_EQ(PlanLine(file, "allowance"), DateText(day) + " " + std::to_string(row.counted))
      << "fixed before today's 300 KB";
}

INSTANTIATE_TEST_SUITE_P(
    Days, Allowance,
    testing::Values(
        // 1024 − 400 = 624 KB left at midnight.
        AllowanceCase{"the cycle's last day", {2009, 2, 0, 13, 9, 0, 0, 0}, 1, 400, "624"},
        AllowanceCase{"two days left", {2009, 2, 0, 12, 9, 0, 0, 0}, 1, 400, "312"},
        AllowanceCase{"thirty days left", {2009, 1, 0, 15, 9, 0, 0, 0}, 1, 400, "20"},
        AllowanceCase{"more than the quota used", {2009, 1, 0, 15, 9, 0, 0, 0}, 1, 2000, "0"},
        AllowanceCase{"no quota", {2009, 1, 0, 15, 9, 0, 0, 0}, 0, 400, "0"}),
    tests::RowName{});

}  // namespace
