// What reaches the counter file in the running program when its writes fail,
// when the program ends while a session runs and starts again, and when a
// session ends before the first calendar check of a new day.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/app_state.h"
#include "host/dialup/script.h"
#include "host/events/scripted.h"
#include "platform/windows.h"
#include "tests/support/case_names.h"
#include "tests/support/program_harness.h"

namespace {

using harness::CloseProgramAt;
namespace script = host::dialup_script;
using harness::Occurrences;
using harness::ScriptedDevice;
using host::scripted::At;

constexpr char kCounterFile[] = "Windows/info.tm";
constexpr DWORD kKilobyte = 1024;

class CounterFileWrites : public testing::Test {
 protected:
  CounterFileWrites() {
    harness::WriteFile(device_.RegistryPath(), harness::SettingsWithTargetGprs());
    script::UseScriptedDialup();
  }
  std::string CounterFile() const { return harness::ReadFile(device_.DevicePath(kCounterFile)); }
  std::string Log() const { return harness::ReadFile(device_.DevicePath("wenlox.log")); }

  ScriptedDevice device_;  // 27 December 2008, 9:05:07
};

// The session ends at 40 s while no counter file can be made (its folder
// is read-only); the calendar
// checks at 50 s and 100 s write again, and the second one succeeds. The
// log says so once each: the failure with its error, the recovery.
TEST_F(CounterFileWrites, AFailedWriteIsRetriedAtEveryCheckUntilItWorks) {
  harness::WriteFile(device_.DevicePath(kCounterFile), "1 2 3 4 5 6 8627");
  device_.BlockCounterFileWrites(true);
  const HRASCONN link = script::Connect(u"GPRS");
  At(25000, [&] { script::SetCounts(link, 2 * kKilobyte, 5 * kKilobyte); });
  At(35000, [&] { script::Drop(link); });
  std::string afterEnd, afterFirstCheck, afterSecondCheck;
  At(45000, [&] { afterEnd = CounterFile(); });
  At(55000, [&] {
    afterFirstCheck = CounterFile();
    device_.BlockCounterFileWrites(false);
  });
  At(105000, [&] { afterSecondCheck = CounterFile(); });
  CloseProgramAt(106000);
  EXPECT_EQ(device_.RunProgram(), 0);

  EXPECT_EQ(afterEnd, "1 2 3 4 5 6 8627");
  EXPECT_EQ(afterFirstCheck, "1 2 3 4 5 6 8627");
  EXPECT_EQ(afterSecondCheck, "6 4 8 6 10 8 8627 256 5120 2048");
  const std::string log = Log();
  EXPECT_EQ(Occurrences(log, " - counter file not written"), 1) << log;
  EXPECT_NE(log.find("9:5:47 - counter file not written - 13\n"), std::string::npos)
      << "the error is the C library's EACCES\n"
      << log;
  EXPECT_EQ(Occurrences(log, " - counter file written again"), 1) << log;
  EXPECT_NE(log.find("9:6:47 - counter file written again\n"), std::string::npos) << log;
}

// The last chance is the way out: a file still behind is written at exit.
TEST_F(CounterFileWrites, AFileStillBehindIsWrittenAtExit) {
  device_.BlockCounterFileWrites(true);
  const HRASCONN link = script::Connect(u"GPRS");
  At(5000, [&] { script::SetCounts(link, 3 * kKilobyte, 0); });
  At(15000, [&] { script::Drop(link); });
  At(25000, [&] { device_.BlockCounterFileWrites(false); });
  CloseProgramAt(30000);
  EXPECT_EQ(device_.RunProgram(), 0);
  EXPECT_EQ(CounterFile(), "0 3 0 3 0 3 8627 256 0 3072");
}

// A connected link without traffic for five minutes: the calendar check at
// 50 s writes the session, the five after it would write the same again and
// leave the file alone; traffic at 310 s reaches the file at the check of
// 350 s.
TEST_F(CounterFileWrites, ALinkWithoutTrafficLeavesTheFileAlone) {
  harness::WriteFile(device_.DevicePath(kCounterFile), "1 2 3 4 5 6 8627");
  const HRASCONN link = script::Connect(u"GPRS");
  At(5000, [&] { script::SetCounts(link, 2 * kKilobyte, 5 * kKilobyte); });
  unsigned long first = 0, quiet = 0, busy = 0;
  std::string quietContent;
  At(55000, [&] { first = harness::FileIdentity(device_.DevicePath(kCounterFile)); });
  At(305000, [&] {
    quiet = harness::FileIdentity(device_.DevicePath(kCounterFile));
    quietContent = CounterFile();
  });
  At(310000, [&] { script::SetCounts(link, 2 * kKilobyte, 9 * kKilobyte); });
  At(355000, [&] { busy = harness::FileIdentity(device_.DevicePath(kCounterFile)); });
  CloseProgramAt(356000);
  EXPECT_EQ(device_.RunProgram(), 0);

  ASSERT_NE(first, 0u);
  EXPECT_EQ(quiet, first) << "no write between 50 s and 300 s";
  EXPECT_EQ(quietContent, "6 4 8 6 10 8 8627 256 5120 2048");
  EXPECT_NE(busy, quiet);
  EXPECT_EQ(CounterFile(), "10 4 12 6 14 8 8627 256 9216 2048");
}

// The folder of the counter file is removed while the program runs, after
// the check of 50 s wrote it: the check of 100 s makes it again and writes.
TEST_F(CounterFileWrites, AFolderRemovedWhileRunningIsMadeAgain) {
  const HRASCONN link = script::Connect(u"GPRS");
  At(5000, [&] { script::SetCounts(link, 2 * kKilobyte, 5 * kKilobyte); });
  std::string first;
  At(55000, [&] {
    first = CounterFile();
    std::filesystem::remove_all(device_.DevicePath("Windows"));
  });
  At(65000, [&] { script::SetCounts(link, 3 * kKilobyte, 9 * kKilobyte); });
  CloseProgramAt(106000);
  std::string second;
  At(105000, [&] { second = CounterFile(); });
  EXPECT_EQ(device_.RunProgram(), 0);
  EXPECT_EQ(first, "5 2 5 2 5 2 8627 256 5120 2048");
  EXPECT_EQ(second, "9 3 9 3 9 3 8627 256 9216 3072");
  EXPECT_EQ(Occurrences(Log(), "counter file not written"), 0) << Log();
}

// A link that moved 100 KB out and 200 KB in by the first run's snapshot at
// 50 s, a little more by its end, and 150 KB and 300 KB by the time it drops
// in the second run. However the first run ends, the file then holds what
// the link moved, once.
struct RestartCase {
  const char* name;
  bool lastWriteFails;  // the run is stopped after its last snapshot, as by a kill
  const char* afterFirstRun;
  friend void PrintTo(const RestartCase& row, std::ostream* out) { *out << row.name; }
};

class RestartMidSession : public CounterFileWrites,
                          public testing::WithParamInterface<RestartCase> {};

TEST_P(RestartMidSession, TheNextRunCountsOnlyWhatTheFileDoesNotHold) {
  const RestartCase& row = GetParam();
  const HRASCONN link = script::Connect(u"GPRS");
  At(5000, [&] { script::SetCounts(link, 100 * kKilobyte, 200 * kKilobyte); });
  At(54000, [&] { script::SetCounts(link, 102 * kKilobyte + 300, 203 * kKilobyte + 700); });
  At(55000, [&] { device_.BlockCounterFileWrites(row.lastWriteFails); });
  CloseProgramAt(65000);
  EXPECT_EQ(device_.RunProgram(), 0);
  device_.BlockCounterFileWrites(false);
  EXPECT_EQ(CounterFile(), row.afterFirstRun);

  bool onlineAtStart = false;
  At(65001, [&] { onlineAtStart = appState.traffic.online; });
  At(70000, [&] { script::SetCounts(link, 150 * kKilobyte, 300 * kKilobyte); });
  At(80000, [&] { script::Drop(link); });
  CloseProgramAt(100000);
  EXPECT_EQ(device_.RunProgram(), 0);
  EXPECT_TRUE(onlineAtStart);
  EXPECT_EQ(CounterFile(), "300 150 300 150 300 150 8627 256 307200 153600");
}

INSTANTIATE_TEST_SUITE_P(Ends, RestartMidSession,
                         testing::Values(
                             // Exit writes the session and its link: of the 208572 bytes received
                             // and 104748 sent, the whole kilobytes are in the figures.
                             RestartCase{"exit", false,
                                         "203 102 203 102 203 102 8627 256 207872 104448"},
                             RestartCase{"stopped after a snapshot", true,
                                         "200 100 200 100 200 100 8627 256 204800 102400"}),
                         tests::RowName{});

// A run on GPRS (990 KB in), a run on WLAN (300 KB in), then a run on GPRS
// again with no new traffic: the counters hold GPRS's link already, so the
// third run adds nothing, and what GPRS carries after that counts once.
TEST_F(CounterFileWrites, ATargetSwitchedAwayAndBackAcrossRunsCountsItsLinkOnce) {
  const std::string wlan =
      "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\n\"connection\"=\"WLAN\"\n";
  const HRASCONN gprs = script::Connect(u"GPRS", RASCS_Connected, 0, 990 * kKilobyte);
  script::Connect(u"WLAN", RASCS_Connected, 0, 300 * kKilobyte);
  CloseProgramAt(25000);
  EXPECT_EQ(device_.RunProgram(), 0);
  EXPECT_EQ(CounterFile().rfind("990 0 990 0 990 0 8627 ", 0), 0u) << CounterFile();

  harness::WriteFile(device_.RegistryPath(), wlan);
  CloseProgramAt(50000);
  EXPECT_EQ(device_.RunProgram(), 0);
  EXPECT_EQ(CounterFile().rfind("1290 0 1290 0 1290 0 8627 ", 0), 0u) << CounterFile();

  harness::WriteFile(device_.RegistryPath(), harness::SettingsWithTargetGprs());
  At(70000, [&] { script::SetCounts(gprs, 0, 1000 * kKilobyte); });
  CloseProgramAt(75000);
  EXPECT_EQ(device_.RunProgram(), 0);
  EXPECT_EQ(CounterFile().rfind("1300 0 1300 0 1300 0 8627 ", 0), 0u) << CounterFile();
}

// The file belongs to an earlier day (or, at the very first start, to no
// day at all); a session ends 20 s after the start, before the first
// calendar check, and its kilobytes count in today.
struct NewDayCase {
  const char* name;
  const char* fileBefore;  // none: no file
  INT monthInAtStart;      // the day counters are already 0 at the first paint
  const char* fileAfter;
  friend void PrintTo(const NewDayCase& row, std::ostream* out) { *out << row.name; }
};

class SessionEarlyOnANewDay : public CounterFileWrites,
                              public testing::WithParamInterface<NewDayCase> {};

TEST_P(SessionEarlyOnANewDay, CountsInTodaysFigures) {
  const NewDayCase& row = GetParam();
  if (row.fileBefore) harness::WriteFile(device_.DevicePath(kCounterFile), row.fileBefore);
  const HRASCONN link = script::Connect(u"GPRS");
  INT dayInAtStart = -1;
  INT monthInAtStart = -1;
  At(0, [&] {
    dayInAtStart = appState.traffic.dayIn;
    monthInAtStart = appState.traffic.monthIn;
  });
  At(5000, [&] { script::SetCounts(link, 3 * kKilobyte, 7 * kKilobyte); });
  At(15000, [&] { script::Drop(link); });
  std::string afterEnd;
  At(25000, [&] { afterEnd = CounterFile(); });
  INT dayInAfterCheck = -1;
  At(55000, [&] { dayInAfterCheck = appState.traffic.dayIn; });
  CloseProgramAt(56000);
  EXPECT_EQ(device_.RunProgram(), 0);
  EXPECT_EQ(dayInAtStart, 0);
  EXPECT_EQ(monthInAtStart, row.monthInAtStart);
  EXPECT_EQ(afterEnd, std::string(row.fileAfter) + " 256 7168 3072") << "the link held";
  EXPECT_EQ(dayInAfterCheck, 7) << "the first check keeps the session in today's figures";
}

INSTANTIATE_TEST_SUITE_P(Files, SessionEarlyOnANewDay,
                         testing::Values(NewDayCase{"yesterday's file", "5 6 100 200 300 400 8626",
                                                    100, "7 3 107 203 307 403 8627"},
                                         NewDayCase{"last month's file", "5 6 100 200 300 400 8580",
                                                    0, "7 3 7 3 307 403 8627"},
                                         NewDayCase{"the very first start", nullptr, 0,
                                                    "7 3 7 3 7 3 8627"}),
                         tests::RowName{});

// The program started at 23:59:45; the session ends at the poll of 0:00:15,
// twenty seconds before the first calendar check of the new day.
TEST(MidnightDuringARun, ASessionThatEndsBeforeTheFirstCheckCountsInTheNewDay) {
  ScriptedDevice device({.start = {2008, 12, 6, 27, 23, 59, 45, 0}});
  harness::WriteFile(device.RegistryPath(), harness::SettingsWithTargetGprs());
  harness::WriteFile(device.DevicePath(kCounterFile), "5 6 100 200 300 400 8627");
  script::UseScriptedDialup();
  const HRASCONN link = script::Connect(u"GPRS");
  At(5000, [&] { script::SetCounts(link, 3 * kKilobyte, 7 * kKilobyte); });
  At(25000, [&] { script::Drop(link); });
  std::string afterEnd;
  At(31000, [&] { afterEnd = harness::ReadFile(device.DevicePath(kCounterFile)); });
  INT dayInAfterCheck = -1;
  At(51000, [&] { dayInAfterCheck = appState.traffic.dayIn; });
  CloseProgramAt(52000);
  EXPECT_EQ(device.RunProgram(), 0);
  EXPECT_EQ(afterEnd, "7 3 107 203 307 403 8628 256 7168 3072");
  EXPECT_EQ(dayInAfterCheck, 7);
}

}  // namespace
