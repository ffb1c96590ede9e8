// The display window's ten-second tick: every tick polls, every fifth tick
// also closes the bubble and checks the calendar, and the count wraps.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "host/dialup/script.h"
#include "host/events/scripted.h"
#include "host/shell/shell_records.h"
#include "platform/shell.h"
#include "platform/shell_services.h"
#include "platform/windows.h"
#include "tests/support/program_harness.h"

namespace {

using harness::CloseProgramAt;
using harness::ScriptedDevice;
namespace dialup = host::dialup_script;

// The statistics bubble's: the plan warning's are of another id.
std::size_t BubbleRemovals() {
  const auto& removals = host::NotificationRemovals();
  return static_cast<std::size_t>(
      std::count_if(removals.begin(), removals.end(),
                    [](const auto& removal) { return removal.id == kBubbleId; }));
}

// The program starts 40 seconds before the midnight that ends 27 December.
TEST(MainWindowTicks, FifthTicksCloseTheBubbleAndRollTheCalendar) {
  ScriptedDevice device({.start = {2008, 12, 6, 27, 23, 59, 20, 0}});
  harness::WriteFile(device.DevicePath("Windows/info.tm"), "5 6 100 200 300 400 8627");
  std::vector<std::size_t> removals;
  std::vector<INT> dayIn;
  std::vector<INT> monthIn;
  for (std::int64_t sample : {45000, 55000, 95000, 105000}) {
    host::scripted::At(sample, [&] {
      removals.push_back(BubbleRemovals());
      dayIn.push_back(appState.traffic.dayIn);
      monthIn.push_back(appState.traffic.monthIn);
    });
  }
  CloseProgramAt(110000);
  EXPECT_EQ(device.RunProgram(), 0);
  EXPECT_EQ(removals, (std::vector<std::size_t>{0, 1, 1, 2}));
  EXPECT_EQ(dayIn, (std::vector<INT>{5, 0, 0, 0}));
  EXPECT_EQ(monthIn, (std::vector<INT>{100, 100, 100, 100}));
  EXPECT_EQ(appState.traffic.dayStamp, 8628);
}

TEST(MainWindowTicks, TheCountWrapsAfter100001) {
  ScriptedDevice device;
  host::scripted::At(1000, [] { appState.tickCount = 99998; });
  struct Sample {
    INT tickCount;
    std::size_t removals;
    bool operator==(const Sample&) const = default;
  };
  std::vector<Sample> samples;
  for (std::int64_t sample : {15000, 25000, 35000, 45000, 55000, 95000}) {
    host::scripted::At(sample, [&] { samples.push_back({appState.tickCount, BubbleRemovals()}); });
  }
  CloseProgramAt(96000);
  EXPECT_EQ(device.RunProgram(), 0);
  const std::vector<Sample> expected = {
      {99999, 0}, {100000, 1}, {100001, 1}, {0, 2}, {1, 2}, {5, 3},
  };
  EXPECT_EQ(samples, expected);
}

TEST(MainWindowTicks, EveryTickPollsTheTarget) {
  ScriptedDevice device;
  harness::WriteFile(device.RegistryPath(), harness::SettingsWithTargetGprs());
  dialup::UseScriptedDialup();
  HRASCONN link{};
  std::vector<bool> online;
  host::scripted::At(25000, [&] { link = dialup::Connect(u"GPRS"); });
  host::scripted::At(32000, [&] { dialup::Drop(link); });
  for (std::int64_t sample : {29000, 31000, 39000, 41000}) {
    host::scripted::At(sample, [&] { online.push_back(appState.traffic.online); });
  }
  CloseProgramAt(42000);
  EXPECT_EQ(device.RunProgram(), 0);
  EXPECT_EQ(online, (std::vector<bool>{false, true, true, false}));
}

// The tray icon is added at the start and deleted when the window goes,
// only when it is on; with it off, the tray is never called at all.
TEST(MainWindowTicks, DestroyingTheWindowRemovesTheBubbleAndTheTrayIconIfAny) {
  const struct {
    const char* name;
    const char* registry;
    std::size_t iconsWhileRunning;
    std::vector<DWORD> trayCalls;
  } cases[] = {
      {"tray icon on", "", 1, {NIM_ADD, NIM_DELETE}},
      {"tray icon off", "\"tray\"=dword:00000001\n", 0, {}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    ScriptedDevice device;
    harness::WriteFile(
        device.RegistryPath(),
        std::string("REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\n") + row.registry);
    std::size_t iconsWhileRunning = 99;
    host::scripted::At(1000, [&] { iconsWhileRunning = host::TrayIcons().size(); });
    CloseProgramAt(2000);
    EXPECT_EQ(device.RunProgram(), 0);
    EXPECT_EQ(iconsWhileRunning, row.iconsWhileRunning);
    EXPECT_TRUE(host::TrayIcons().empty());
    EXPECT_EQ(host::TrayIconCalls(), row.trayCalls);
    EXPECT_EQ(BubbleRemovals(), 1u);
  }
}

// The fifth tick checks the calendar before it polls: its snapshot holds
// the reading of the tick before, and its poll takes the counts that
// changed at 45 s only afterwards.
TEST(MainWindowTicks, TheFifthTickWritesItsSnapshotBeforeItPolls) {
  ScriptedDevice device;
  harness::WriteFile(device.RegistryPath(), harness::SettingsWithTargetGprs());
  dialup::UseScriptedDialup();
  const HRASCONN link = dialup::Connect(u"GPRS");
  host::scripted::At(5000, [&] { dialup::SetCounts(link, 1024, 2048); });
  host::scripted::At(45000, [&] { dialup::SetCounts(link, 5 * 1024, 9 * 1024); });
  std::string atTheFifthTick;
  DWORD receivedAtTheFifthTick = 0;
  host::scripted::At(51000, [&] {
    atTheFifthTick = harness::ReadFile(device.DevicePath("Windows/info.tm"));
    receivedAtTheFifthTick = appState.traffic.sessionReceived;
  });
  CloseProgramAt(52000);
  EXPECT_EQ(device.RunProgram(), 0);
  EXPECT_EQ(atTheFifthTick, "2 1 2 1 2 1 8627 256 2048 1024");
  EXPECT_EQ(receivedAtTheFifthTick, 9u * 1024) << "the tick's poll came after";
}

}  // namespace
