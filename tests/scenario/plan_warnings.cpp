// The data plan's warnings in the running program: a notification of its
// own when the cycle's use first reaches warn1, warn2 and 100% of the quota,
// once per threshold and cycle across restarts and kills, re-armed by a
// larger quota or a correction below it, the highest of several shown; its
// texts in both languages, its buttons and how long it stays; and `onwarn`
// started once per warning with the percent, the KB used and the quota's KB.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/app_state.h"
#include "app/commands.h"
#include "host/dialup/script.h"
#include "host/events/scripted.h"
#include "host/shell/shell_records.h"
#include "host/system/clock.h"
#include "host/system/event_source.h"
#include "host/system/started_programs.h"
#include "plan/plan.h"
#include "platform/resources.h"
#include "platform/shell_services.h"
#include "platform/windows.h"
#include "tests/support/bubble_picture.h"
#include "tests/support/case_names.h"
#include "tests/support/program_harness.h"
#include "tests/support/wenlox_process.h"

namespace {

namespace script = host::dialup_script;
using harness::CloseProgramAt;
using harness::ScriptedDevice;
using host::scripted::At;
using namespace std::chrono_literals;

constexpr char kPlanFile[] = "Windows/plan.txt";
constexpr char kCounterFile[] = "Windows/info.tm";
constexpr DWORD kKilobyte = 1024;
// A quota of 500 MB is 512000 KB: 75% of it is 384000 KB, 90% 460800.
constexpr DWORD kQuotaKb = 512000;

std::string Dword(const std::string& name, DWORD value) {
  char line[64];
  std::snprintf(line, sizeof line, "\"%s\"=dword:%08x\n", name.c_str(), value);
  return line;
}

// The target GPRS and a quota of 500 MB, warned at 75% and 90% (the
// defaults), then `values`.
std::string PlanSettings(const std::string& values = "") {
  return harness::SettingsWithTargetGprs(Dword("quota", 500) + values);
}

SYSTEMTIME Local(WORD year, WORD month, WORD day, WORD hour, WORD minute = 0) {
  return SYSTEMTIME{year, month, 0, day, hour, minute, 0, 0};
}

// The percents of the log's "plan warning" lines, in order.
std::vector<int> LoggedWarnings(const std::string& log) {
  std::vector<int> percents;
  for (const std::string& line : harness::Lines(log)) {
    const auto at = line.find(" - plan warning - ");
    if (at != std::string::npos) percents.push_back(std::stoi(line.substr(at + 18)));
  }
  return percents;
}

std::string WarnedLine(const std::string& planFile) {
  for (const std::string& line : harness::Lines(planFile)) {
    if (line.starts_with("warned")) return line;
  }
  return "(none)";
}

// The warning as the shell shows it: the text's lines joined again (the
// bubble wraps them at its width), the buttons' line apart.
struct Warning {
  bool shown = false;
  std::string text;
  std::string buttons;
  bool onScreen = false;
  bool ownClass = false;
  std::u16string title;
  DWORD seconds = 0;
  HWND sink{};
  HICON icon{};
};

Warning ShownWarning() {
  const host::NotificationRecord* notification = harness::ProgramBubble(kPlanWarningId);
  if (notification == nullptr) return Warning{};
  Warning seen;
  seen.shown = true;
  std::vector<std::string> lines = harness::Lines(harness::BubbleText(*notification));
  if (!lines.empty() && lines.back().starts_with("[")) {
    seen.buttons = lines.back();
    lines.pop_back();
  }
  for (const std::string& line : lines) seen.text += (seen.text.empty() ? "" : " ") + line;
  seen.onScreen = bool(harness::BubbleIsOnScreen(*notification));
  seen.ownClass = std::memcmp(&notification->notificationClass, &kPlanWarningClsid,
                              sizeof kPlanWarningClsid) == 0;
  seen.title = notification->title;
  seen.seconds = notification->durationSeconds;
  seen.sink = notification->sink;
  seen.icon = notification->icon;
  return seen;
}

void ReadWarningAt(std::int64_t timeMs, Warning* seen) {
  At(timeMs, [seen] { *seen = ShownWarning(); });
}

void SampleWarningAt(std::int64_t timeMs, std::vector<bool>* shown) {
  At(timeMs, [shown] { shown->push_back(ShownWarning().shown); });
}

// The programs that the device started end in real time: the device's wait
// collects them, here and now.
bool CollectStartedPrograms() {
  return harness::WaitUntil(
      [] {
        host::PollWatchedDescriptors(0);
        return host::RunningStartedPrograms() == 0;
      },
      5s);
}

void PaceStep(const std::function<bool()>& condition,
              std::chrono::steady_clock::time_point giveUp) {
  if (condition() || std::chrono::steady_clock::now() > giveUp) return;
  std::this_thread::sleep_for(10ms);
  host::scripted::After(100, [condition, giveUp] { PaceStep(condition, giveUp); });
}

// Lets real time pass beside the virtual clock, 10 ms for each virtual
// 100 ms from `timeMs` on, until `condition` holds or 5 seconds have
// passed: the program goes on ticking meanwhile.
void PaceUntil(std::int64_t timeMs, const std::function<bool()>& condition) {
  At(timeMs, [condition] { PaceStep(condition, std::chrono::steady_clock::now() + 5s); });
}

class PlanWarnings : public testing::Test {
 protected:
  explicit PlanWarnings(const harness::DeviceOptions& options = {.start = Local(2008, 12, 1, 9)})
      : device_(options) {
    script::UseScriptedDialup();
  }

  std::string Log() const { return harness::ReadFile(device_.DevicePath("wenlox.log")); }
  std::string PlanFile() const { return harness::ReadFile(device_.DevicePath(kPlanFile)); }

  // The target's link carries `receivedKb` in and `sentKb` out from `timeMs`
  // on; the poll after takes it.
  void CountsAt(std::int64_t timeMs, DWORD receivedKb, DWORD sentKb = 0) {
    At(timeMs, [this, receivedKb, sentKb] {
      script::SetCounts(link_, sentKb * kKilobyte, receivedKb * kKilobyte);
    });
  }

  // The program is killed: it ends, and the files are as they were then.
  void KillAt(std::int64_t timeMs) {
    At(timeMs, [this] {
      atKill_ = {harness::ReadFile(device_.DevicePath(kPlanFile)),
                 harness::ReadFile(device_.DevicePath(kCounterFile))};
      PostMessageW(appState.mainWindow, WM_CLOSE, 0, 0);
    });
  }
  void AsKilled() const {
    harness::WriteFile(device_.DevicePath(kPlanFile), atKill_[0]);
    harness::WriteFile(device_.DevicePath(kCounterFile), atKill_[1]);
  }

  ScriptedDevice device_;
  HRASCONN link_{};
  std::vector<std::string> atKill_{"", ""};
};

// A month: 76% at the first run's second poll, 91% after a restart, a kill
// after that warning, 101% on the 15th, and the next month its own 76%.
// Each threshold shows and logs once, and `onwarn` runs once for each.
TEST_F(PlanWarnings, EachThresholdWarnsOncePerCycleAcrossRestartsAndKills) {
  const std::string folder = device_.home() + "/on warn; scripts";
  const std::string told = folder + "/told";
  const std::string onWarn = folder + "/tell me";
  harness::WriteFile(
      onWarn, "#!/bin/sh\nprintf '%s|' \"$@\" >> \"" + told + "\"\necho >> \"" + told + "\"\n");
  std::filesystem::permissions(onWarn, std::filesystem::perms::owner_all);
  harness::WriteFile(device_.RegistryPath(), PlanSettings("\"onwarn\"=\"" + onWarn + "\"\n"));
  harness::WriteFile(device_.DevicePath(kCounterFile), "0 0 0 0 0 0 8601");
  link_ = script::Connect(u"GPRS");
  std::vector<std::vector<int>> logged;
  std::vector<bool> shown;
  std::vector<std::string> warned;
  const auto sampleFile = [&](std::int64_t at) {
    At(at, [&] { warned.push_back(WarnedLine(PlanFile())); });
  };

  CountsAt(15000, 389120);  // 76%
  SampleWarningAt(20100, &shown);
  sampleFile(20100);
  CloseProgramAt(30000);
  ASSERT_EQ(device_.RunProgram(), 0);
  logged.push_back(LoggedWarnings(Log()));

  std::int64_t start = host::scripted::Now();
  SampleWarningAt(start + 100, &shown);
  CountsAt(start + 15000, 465920);  // 91%
  SampleWarningAt(start + 20100, &shown);
  KillAt(start + 20200);
  ASSERT_EQ(device_.RunProgram(), 0);
  logged.push_back(LoggedWarnings(Log()));
  AsKilled();

  start = host::scripted::Now();
  SampleWarningAt(start + 100, &shown);
  At(start + 5000, [] { host::clock::SetVirtualLocalTime(Local(2008, 12, 15, 9)); });
  CountsAt(start + 15000, 517120);  // 101%
  SampleWarningAt(start + 20100, &shown);
  sampleFile(start + 20100);
  CloseProgramAt(start + 30000);
  ASSERT_EQ(device_.RunProgram(), 0);
  logged.push_back(LoggedWarnings(Log()));

  // The session ends in December; January counts anew.
  start = host::scripted::Now();
  SampleWarningAt(start + 100, &shown);
  At(start + 5000, [this] {
    host::clock::SetVirtualLocalTime(Local(2008, 12, 31, 23, 59));
    script::Drop(link_);
  });
  At(start + 20000, [] { host::clock::SetVirtualLocalTime(Local(2009, 1, 1, 0, 5)); });
  At(start + 55000, [this] { link_ = script::Connect(u"GPRS"); });
  CountsAt(start + 65000, 389120);
  SampleWarningAt(start + 70100, &shown);
  sampleFile(start + 70100);
  CloseProgramAt(start + 80000);
  ASSERT_EQ(device_.RunProgram(), 0);
  logged.push_back(LoggedWarnings(Log()));

  EXPECT_EQ(logged, (std::vector<std::vector<int>>{{75}, {90}, {100}, {75}}));
  EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false, true, false, true}))
      << "shown after each threshold's poll, never again after a restart or the kill";
  EXPECT_EQ(warned, (std::vector<std::string>{"warned 75", "warned 75 90 100", "warned 75"}));
  ASSERT_TRUE(CollectStartedPrograms());
  std::vector<std::string> runs = harness::Lines(harness::ReadFile(told));
  std::sort(runs.begin(), runs.end());
  EXPECT_EQ(runs, (std::vector<std::string>{"100|517120|512000|", "75|389120|512000|",
                                            "75|389120|512000|", "90|465920|512000|"}))
      << "once per warning, the three figures as separate words";
}

// 76%, then the user's correction to 100 MB: the next poll re-arms 75%, and
// a correction to 400000 KB warns again. A quota raised to 1000 MB at the
// next start re-arms it once more, until the use reaches 75% of that.
TEST_F(PlanWarnings, ALargerQuotaOrACorrectionBelowAThresholdReArmsIt) {
  harness::WriteFile(device_.RegistryPath(), PlanSettings());
  harness::WriteFile(device_.DevicePath(kCounterFile), "0 0 0 0 0 0 8601");
  link_ = script::Connect(u"GPRS");
  std::vector<std::string> warned;
  const auto sampleFile = [&](std::int64_t at) {
    At(at, [&] { warned.push_back(WarnedLine(PlanFile())); });
  };
  CountsAt(5000, 389120);
  sampleFile(10100);
  At(15000, [] { SetPlanUsedKb(100 * kKilobyte); });
  sampleFile(20100);
  At(25000, [] { SetPlanUsedKb(400000); });
  sampleFile(30100);
  CloseProgramAt(40000);
  ASSERT_EQ(device_.RunProgram(), 0);
  const std::vector<int> firstRun = LoggedWarnings(Log());

  harness::WriteFile(device_.RegistryPath(), harness::SettingsWithTargetGprs(Dword("quota", 1000)));
  const std::int64_t start = host::scripted::Now();
  sampleFile(start + 100);
  CountsAt(start + 5000, 389120 + 368000);  // 400000 + 368000 = 75% of 1024000
  sampleFile(start + 10100);
  CloseProgramAt(start + 20000);
  ASSERT_EQ(device_.RunProgram(), 0);

  EXPECT_EQ(firstRun, (std::vector<int>{75, 75}));
  EXPECT_EQ(LoggedWarnings(Log()), (std::vector<int>{75}));
  EXPECT_EQ(warned,
            (std::vector<std::string>{"warned 75", "warned", "warned 75", "warned", "warned 75"}));
}

TEST_F(PlanWarnings, SeveralThresholdsInOnePollAreAllRecordedAndTheHighestShown) {
  harness::WriteFile(device_.RegistryPath(), PlanSettings());
  harness::WriteFile(device_.DevicePath(kCounterFile), "0 0 0 0 0 0 8601");
  link_ = script::Connect(u"GPRS");
  CountsAt(5000, 524288);
  Warning seen;
  ReadWarningAt(10100, &seen);
  CloseProgramAt(20000);
  ASSERT_EQ(device_.RunProgram(), 0);
  EXPECT_EQ(seen.text, "The plan is used up: 512.00 MB of 500 MB.");
  EXPECT_EQ(LoggedWarnings(Log()), (std::vector<int>{100}));
  EXPECT_EQ(WarnedLine(PlanFile()), "warned 75 90 100");
}

struct DirectionCase {
  const char* name;
  DWORD quotaIncoming;
  DWORD receivedKb, sentKb;
  std::vector<int> logged;
  friend void PrintTo(const DirectionCase& row, std::ostream* out) { *out << row.name; }
};

class PlanWarningDirections : public PlanWarnings,
                              public testing::WithParamInterface<DirectionCase> {};

TEST_P(PlanWarningDirections, CountWhatTheQuotaCounts) {
  const DirectionCase& row = GetParam();
  harness::WriteFile(device_.RegistryPath(), PlanSettings(Dword("quotain", row.quotaIncoming)));
  harness::WriteFile(device_.DevicePath(kCounterFile), "0 0 0 0 0 0 8601");
  link_ = script::Connect(u"GPRS");
  CountsAt(5000, row.receivedKb, row.sentKb);
  CloseProgramAt(20000);
  ASSERT_EQ(device_.RunProgram(), 0);
  EXPECT_EQ(LoggedWarnings(Log()), row.logged);
}

// 76% of the quota out, or in.
INSTANTIATE_TEST_SUITE_P(
    Quotas, PlanWarningDirections,
    testing::Values(DirectionCase{"both directions, outgoing", 0, 0, 389120, {75}},
                    DirectionCase{"incoming only, outgoing", 1, 0, 389120, {}},
                    DirectionCase{"incoming only, incoming", 1, 389120, 0, {75}},
                    DirectionCase{"incoming only, both halves", 1, 194560, 194560, {}}),
    tests::RowName{});

// The texts on 20 December: 12 days left with today. Before today the
// month held 384200 KB (375.20 MB): (512000 - 384200) / 12 = 10650 KB a
// day, 10.40 MB; 524288 KB are 512.00 MB.
struct TextCase {
  const char* name;
  std::string registryValues;
  std::string counterFile;
  bool online;
  std::string text;
  std::string buttons;
  friend void PrintTo(const TextCase& row, std::ostream* out) { *out << row.name; }
};

class PlanWarningTexts : public PlanWarnings, public testing::WithParamInterface<TextCase> {
 protected:
  PlanWarningTexts() : PlanWarnings({.start = Local(2008, 12, 20, 9)}) {}
};

TEST_P(PlanWarningTexts, AreAsTheLanguageSays) {
  const TextCase& row = GetParam();
  harness::WriteFile(device_.RegistryPath(), PlanSettings(row.registryValues));
  harness::WriteFile(device_.DevicePath(kCounterFile), row.counterFile);
  if (row.online) link_ = script::Connect(u"GPRS");
  Warning seen;
  ReadWarningAt(100, &seen);
  CloseProgramAt(1000);
  ASSERT_EQ(device_.RunProgram(), 0);
  ASSERT_TRUE(seen.shown);
  EXPECT_EQ(seen.text, row.text);
  EXPECT_EQ(seen.buttons, row.buttons);
  EXPECT_TRUE(seen.onScreen);
  EXPECT_TRUE(seen.ownClass) << "not the statistics bubble's class";
  EXPECT_EQ(seen.title, u"Wenlox");
  EXPECT_EQ(seen.seconds, 60u);
  EXPECT_EQ(seen.sink, appState.mainWindow);
  EXPECT_EQ(seen.icon, LoadIconW(device_.instance(), MAKEINTRESOURCEW(kIconResource)));
}

constexpr char kAtThreeQuarters[] = "0 0 384200 0 0 0 8620";
constexpr char kUsedUp[] = "0 0 524288 0 0 0 8620";
const std::string kRussian = Dword("lang", 1);

INSTANTIATE_TEST_SUITE_P(
    Languages, PlanWarningTexts,
    testing::Values(
        TextCase{"English, 75%, offline", "", kAtThreeQuarters, false,
                 "75% of the plan used: 375.20 MB of 500 MB. 12 days left: 10.40 MB a day.",
                 "[Close]"},
        TextCase{"English, 75%, online", "", kAtThreeQuarters, true,
                 "75% of the plan used: 375.20 MB of 500 MB. 12 days left: 10.40 MB a day.",
                 "[Close] [Disconnect]"},
        TextCase{"English, used up", "", kUsedUp, false,
                 "The plan is used up: 512.00 MB of 500 MB.", "[Close]"},
        TextCase{"Russian, 75%, offline", kRussian, kAtThreeQuarters, false,
                 "Использовано 75% тарифа: 375.20 MB из 500 MB. Осталось дней: 12, по 10.40 MB "
                 "в день.",
                 "[Закрыть]"},
        TextCase{"Russian, used up, online", kRussian, kUsedUp, true,
                 "Тариф исчерпан: 512.00 MB из 500 MB.", "[Закрыть] [Отключить]"}),
    tests::RowName{});

class PlanWarningButtons : public PlanWarnings {
 protected:
  PlanWarningButtons() {
    harness::WriteFile(device_.RegistryPath(), PlanSettings());
    harness::WriteFile(device_.DevicePath(kCounterFile), "0 0 384200 0 0 0 8601");
  }
};

TEST_F(PlanWarningButtons, DisconnectHangsUpTheTargetAndClosesTheWarning) {
  link_ = script::Connect(u"GPRS");
  std::vector<bool> shown;
  harness::TapBubbleButtonAt(1000, u"Disconnect", kPlanWarningId);
  SampleWarningAt(1200, &shown);
  CloseProgramAt(12000);
  ASSERT_EQ(device_.RunProgram(), 0);
  EXPECT_EQ(script::HungUp(), (std::vector<HRASCONN>{link_}));
  EXPECT_EQ(script::EstablishCalls(), 0);
  EXPECT_EQ(shown, (std::vector<bool>{false}));
}

// Offline the warning has no Disconnect button; the command, should it come,
// neither connects nor closes anything.
TEST_F(PlanWarningButtons, DisconnectWhileOfflineDoesNothing) {
  std::vector<bool> shown;
  At(1000, [] { PostMessageW(appState.mainWindow, WM_COMMAND, kCommandPlanWarningDisconnect, 0); });
  SampleWarningAt(1200, &shown);
  CloseProgramAt(2000);
  ASSERT_EQ(device_.RunProgram(), 0);
  EXPECT_TRUE(script::HungUp().empty());
  EXPECT_EQ(script::EstablishCalls(), 0);
  EXPECT_EQ(shown, (std::vector<bool>{true}));
}

TEST_F(PlanWarningButtons, CloseTakesItDown) {
  std::vector<bool> shown;
  SampleWarningAt(900, &shown);
  harness::TapBubbleButtonAt(1000, u"Close", kPlanWarningId);
  SampleWarningAt(1200, &shown);
  CloseProgramAt(2000);
  ASSERT_EQ(device_.RunProgram(), 0);
  EXPECT_EQ(shown, (std::vector<bool>{true, false}));
}

// Shown at the first poll: the fifth tick, which takes the statistics bubble
// down, leaves it; its 60 seconds end it.
TEST_F(PlanWarningButtons, StaysForSixtySeconds) {
  std::vector<bool> shown;
  SampleWarningAt(50100, &shown);
  SampleWarningAt(59900, &shown);
  SampleWarningAt(60100, &shown);
  CloseProgramAt(61000);
  ASSERT_EQ(device_.RunProgram(), 0);
  EXPECT_EQ(shown, (std::vector<bool>{true, true, false}));
}

TEST_F(PlanWarningButtons, TheProgramsEndTakesItDown) {
  CloseProgramAt(1000);
  ASSERT_EQ(device_.RunProgram(), 0);
  EXPECT_EQ(harness::ProgramBubble(kPlanWarningId), nullptr);
  const auto& removals = host::NotificationRemovals();
  EXPECT_TRUE(std::any_of(removals.begin(), removals.end(), [](const auto& removal) {
    return removal.id == kPlanWarningId && removal.wasShown;
  }));
}

// `onwarn` that cannot be started: said in the log once, though two
// thresholds warn.
TEST_F(PlanWarnings, AnOnWarnThatCannotStartIsLoggedOnce) {
  harness::WriteFile(device_.RegistryPath(),
                     PlanSettings("\"onwarn\"=\"" + device_.home() + "/no such program\"\n"));
  harness::WriteFile(device_.DevicePath(kCounterFile), "0 0 0 0 0 0 8601");
  link_ = script::Connect(u"GPRS");
  CountsAt(5000, 389120);
  CountsAt(15000, 465920);
  CloseProgramAt(30000);
  ASSERT_EQ(device_.RunProgram(), 0);
  const std::string log = Log();
  EXPECT_EQ(LoggedWarnings(log), (std::vector<int>{75, 90}));
  EXPECT_EQ(harness::Occurrences(log, " - onwarn not started - 2\n"), 1) << log;
}

// A limit of 300 ms of real time in place of the device's 10 seconds, so
// that the test is quick.
class HangingOnWarn : public PlanWarnings {
 protected:
  HangingOnWarn() : PlanWarnings({.start = Local(2008, 12, 1, 9), .startedProgramLimitMs = 300}) {}
};

TEST_F(HangingOnWarn, IsEndedAtItsLimitWhileTheProgramGoesOn) {
  const std::string told = device_.home() + "/told";
  const std::string onWarn = device_.home() + "/hangs";
  harness::WriteFile(onWarn, "#!/bin/sh\necho \"$@\" >> \"" + told + "\"\nexec sleep 60\n");
  std::filesystem::permissions(onWarn, std::filesystem::perms::owner_all);
  harness::WriteFile(device_.RegistryPath(), PlanSettings("\"onwarn\"=\"" + onWarn + "\"\n"));
  harness::WriteFile(device_.DevicePath(kCounterFile), "0 0 0 0 0 0 8601");
  link_ = script::Connect(u"GPRS");
  CountsAt(5000, 389120);
  // The tick after the warning finds it running, and goes on.
  int runningAfterTheWarning = 0, runningAtTheNextTick = 0;
  INT ticksAfterTheWarning = 0, ticksAtTheNextTick = 0;
  At(10100, [&] {
    runningAfterTheWarning = host::RunningStartedPrograms();
    ticksAfterTheWarning = appState.tickCount;
  });
  At(20100, [&] {
    runningAtTheNextTick = host::RunningStartedPrograms();
    ticksAtTheNextTick = appState.tickCount;
  });
  PaceUntil(20200, [] { return !host::StartedProgramEnds().empty(); });
  CloseProgramAt(30000);
  ASSERT_EQ(device_.RunProgram(), 0);
  EXPECT_EQ(runningAfterTheWarning, 1);
  EXPECT_EQ(runningAtTheNextTick, 1);
  EXPECT_EQ(ticksAtTheNextTick, ticksAfterTheWarning + 1);
  ASSERT_EQ(host::StartedProgramEnds().size(), 1u);
  EXPECT_TRUE(host::StartedProgramEnds().front().endedAtLimit);
  EXPECT_EQ(harness::ReadFile(told), "75 389120 512000\n");
}

}  // namespace
