// The statistics bubble in the running program: its figures as the counters
// and the session make them, its language, its buttons, and when it goes.
#include "ui/statistics_bubble.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/commands.h"
#include "host/dialup/script.h"
#include "host/events/scripted.h"
#include "host/menus/open_menus.h"
#include "host/shell/shell_records.h"
#include "host/system/processes.h"
#include "platform/resources.h"
#include "platform/shell_services.h"
#include "platform/windows.h"
#include "tests/support/bubble_picture.h"
#include "tests/support/case_names.h"
#include "tests/support/program_harness.h"
#include "tests/support/settings_dialog_driver.h"

namespace {

namespace script = host::dialup_script;
using harness::ScriptedDevice;

using harness::CloseProgramAt;
using harness::ProgramBubble;

// What the bubble showed, read a moment after it was posted.
struct Seen {
  // The members start out empty, so a bubble that never appeared fails the comparisons.
  std::string text;
  bool onScreen = false;
  std::u16string title;
  DWORD seconds = 0;
  HWND sink{};
  HICON icon{};
};

// `seen` is filled while the program runs, so it must outlive RunProgram.
void ShowAndReadAt(std::int64_t timeMs, Seen* seen) {
  host::scripted::At(timeMs, [] { ShowStatisticsBubble(); });
  host::scripted::At(timeMs + 100, [seen] {
    const host::NotificationRecord* bubble = ProgramBubble();
    // Without a bubble the result keeps its defaults, and the test fails on its expectations and
    // does not crash here.
    if (bubble == nullptr) return;
    *seen = Seen{harness::BubbleText(*bubble),
                 bool(harness::BubbleIsOnScreen(*bubble)),
                 bubble->title,
                 bubble->durationSeconds,
                 bubble->sink,
                 bubble->icon};
  });
}

struct BubbleCase {
  const char* name;
  std::string registryValues;
  std::string counterFile;  // day in, day out, month in, month out, total in, total out, day
  bool online;
  // In bytes, while the counters and the bubble use kB. What is sent counts as "out" and what is
  // received as "in".
  DWORD sent, received;  // the session's link
  std::string text;
  friend void PrintTo(const BubbleCase& row, std::ostream* out) { *out << row.name; }
};

// This copy alone, whatever else runs on the machine.
void RunAlone() { host::SetScriptedProcesses({u"Wenlox2.exe"}); }

class StatisticsBubble : public testing::Test, public testing::WithParamInterface<BubbleCase> {
 protected:
  StatisticsBubble() { RunAlone(); }
  ScriptedDevice device_;
};

// The session's link reads its counts at the tick at 10 s; the bubble is
// shown at 15 s.
TEST_P(StatisticsBubble, ShowsTheFiguresOfTheState) {
  const BubbleCase& row = GetParam();
  // Both files must be in place before RunProgram, which loads them as it starts. An empty
  // counterFile leaves an empty file, which reads as all zeros.
  harness::WriteFile(device_.RegistryPath(), harness::SettingsWithTargetGprs(row.registryValues));
  harness::WriteFile(device_.DevicePath("Windows/info.tm"), row.counterFile);
  script::UseScriptedDialup();
  // The link is up before the program starts, so the first tick already finds it.
  if (row.online) script::Connect(u"GPRS", RASCS_Connected, row.sent, row.received);
  Seen seen;
  ShowAndReadAt(15000, &seen);
  CloseProgramAt(16000);
  EXPECT_EQ(device_.RunProgram(), 0);

  EXPECT_EQ(seen.text, row.text);
  EXPECT_TRUE(seen.onScreen);
  EXPECT_EQ(seen.title, u"Wenlox");
  EXPECT_EQ(seen.seconds, 10u);
  EXPECT_EQ(seen.sink, appState.mainWindow);
  // LoadIconW hands out one shared handle for a resource, so equal handles mean the same icon.
  EXPECT_EQ(seen.icon, LoadIconW(device_.instance(), MAKEINTRESOURCEW(kIconResource)));
}

constexpr char kSmallCounters[] = "10 2 1024 512 0 0 8627";

INSTANTIATE_TEST_SUITE_P(
    States, StatisticsBubble,
    testing::Values(
        BubbleCase{"offline and shown while offline", "", kSmallCounters, false, 0, 0,
                   "*Info offline - *  [Hide]\n"
                   "day - *12* kB (in. 10/out. 2)\n"
                   "month - *1.50* MB (in. 1.00/out. 0.50)\n"
                   "total - *0.00* MB(in. 0.00/out. 0.00)\n"
                   "[Close] [Connect]\n"},
        BubbleCase{"offline and hidden while offline", "\"hideoff\"=dword:00000001\n",
                   kSmallCounters, false, 0, 0,
                   "*Info offline - *  [Show]\n"
                   "day - *12* kB (in. 10/out. 2)\n"
                   "month - *1.50* MB (in. 1.00/out. 0.50)\n"
                   "total - *0.00* MB(in. 0.00/out. 0.00)\n"
                   "[Close] [Connect]\n"},
        BubbleCase{"online", "", kSmallCounters, true, 3 * 1024, 5 * 1024,
                   "Cur.session - *8* kB (in.5/out.3)\n"
                   "day - *20* kB (in. 15/out. 5)\n"
                   "month - *1.51* MB (in. 1.00/out. 0.50)\n"
                   "total - *0.01* MB(in. 0.00/out. 0.00)\n"
                   "[Close] [Disconnect]\n"},
        // The file holds the link up to 4 KB in and 2 KB out already: the
        // session line shows the whole link, the day only what is not held.
        BubbleCase{"online, going on after a restart", "", "10 2 1024 512 0 0 8627 256 4096 2048",
                   true, 3 * 1024, 5 * 1024,
                   "Cur.session - *8* kB (in.5/out.3)\n"
                   "day - *14* kB (in. 11/out. 3)\n"
                   "month - *1.50* MB (in. 1.00/out. 0.50)\n"
                   "total - *0.00* MB(in. 0.00/out. 0.00)\n"
                   "[Close] [Disconnect]\n"},
        BubbleCase{"online with 1023 bytes each way", "", kSmallCounters, true, 1023, 1023,
                   "Cur.session - *0* kB (in.0/out.0)\n"
                   "day - *13* kB (in. 10/out. 2)\n"
                   "month - *1.50* MB (in. 1.00/out. 0.50)\n"
                   "total - *0.00* MB(in. 0.00/out. 0.00)\n"
                   "[Close] [Disconnect]\n"},
        BubbleCase{"nothing counted yet", "", "", false, 0, 0,
                   "*Info offline - *  [Hide]\n"
                   "day - *0* kB (in. 0/out. 0)\n"
                   "month - *0.00* MB (in. 0.00/out. 0.00)\n"
                   "total - *0.00* MB(in. 0.00/out. 0.00)\n"
                   "[Close] [Connect]\n"},
        // 2147483584 KB lies halfway between two floats and rounds to 2^31.
        BubbleCase{"a total beyond 2^24 KB", "", "0 0 0 0 2147483584 0 8627", false, 0, 0,
                   "*Info offline - *  [Hide]\n"
                   "day - *0* kB (in. 0/out. 0)\n"
                   "month - *0.00* MB (in. 0.00/out. 0.00)\n"
                   "total - *2097152.00* MB(in. 2097152.00/out. 0.00)\n"
                   "[Close] [Connect]\n"},
        BubbleCase{"Russian, offline", "\"lang\"=dword:00000001\n", kSmallCounters, false, 0, 0,
                   "*Инфо в оффлайне - *  [Спрятать]\n"
                   "день - *12* kB (вх. 10/исх. 2)\n"
                   "месяц - *1.50* MB (вх. 1.00/исх. 0.50)\n"
                   "всего - *0.00* MB(вх. 0.00/исх. 0.00)\n"
                   "[Закрыть] [Соединить]\n"},
        BubbleCase{"Russian, online", "\"lang\"=dword:00000001\n", kSmallCounters, true, 3 * 1024,
                   5 * 1024,
                   "Тек.соед. - *8* kB (вх.5/исх.3)\n"
                   "день - *20* kB (вх. 15/исх. 5)\n"
                   "месяц - *1.51* MB (вх. 1.00/исх. 0.50)\n"
                   "всего - *0.01* MB(вх. 0.00/исх. 0.00)\n"
                   "[Закрыть] [Отсоединить]\n"}),
    tests::RowName{});

// With a quota the bubble gains the data plan's line after the total's. The
// device's day is 27 December 2008: with the calendar month as the cycle,
// 1.50 MB of the month used of 2 MB leaves 0.50 MB for the 5 days to its
// end, 0.10 MB a day.
// The lines between the total's and the buttons' (the bubble wraps a long
// one), joined again.
std::string PlanLine(const std::string& text) {
  const std::vector<std::string> lines = harness::Lines(text);
  std::string joined;
  for (std::size_t index = 4; index + 1 < lines.size(); ++index) {
    joined += (joined.empty() ? "" : " ") + lines[index];
  }
  return joined;
}

struct PlanLineCase {
  const char* name;
  std::string registryValues;
  std::string planFile;  // none: no plan file
  std::string line;
  friend void PrintTo(const PlanLineCase& row, std::ostream* out) { *out << row.name; }
};

class PlanLineOfTheBubble : public testing::Test, public testing::WithParamInterface<PlanLineCase> {
 protected:
  PlanLineOfTheBubble() { RunAlone(); }
  ScriptedDevice device_;
};

TEST_P(PlanLineOfTheBubble, FollowsTheTotal) {
  const PlanLineCase& row = GetParam();
  harness::WriteFile(device_.RegistryPath(), harness::SettingsWithTargetGprs(row.registryValues));
  harness::WriteFile(device_.DevicePath("Windows/info.tm"), kSmallCounters);
  if (!row.planFile.empty())
    harness::WriteFile(device_.DevicePath("Windows/plan.txt"), row.planFile);
  script::UseScriptedDialup();
  Seen seen;
  ShowAndReadAt(15000, &seen);
  CloseProgramAt(16000);
  EXPECT_EQ(device_.RunProgram(), 0);
  EXPECT_EQ(PlanLine(seen.text), row.line) << seen.text;
}

// A plan file of the cycle from 14 December with 1.50 MB counted, 100 KB
// corrected away, and days the history lacked.
constexpr char kCorrectedPartialPlan[] =
    "wenlox-plan 1\ncycleday 14\ncycle 2008-12-14 2009-01-13\ncounted 1024 512\n"
    "adjustment -100\nwarned\npartial 2008-12-20\nagreed 0 0\n"
    "allowance 2008-12-27 1436\n";

INSTANTIATE_TEST_SUITE_P(
    Plans, PlanLineOfTheBubble,
    testing::Values(
        PlanLineCase{"no plan", "", "", ""},
        PlanLineCase{"a cycle day and no quota", "\"cycleday\"=dword:0000000e\n", "", ""},
        PlanLineCase{"the month with a quota", "\"quota\"=dword:00000002\n", "",
                     "plan - 1.50 MB of 2 MB (75%), 0.50 MB left, 0.10 MB a day"},
        PlanLineCase{"the month with a quota, Russian",
                     "\"quota\"=dword:00000002\n\"lang\"=dword:00000001\n", "",
                     "тариф - 1.50 MB из 2 MB (75%), осталось 0.50 MB, 0.10 MB в день"},
        // 1436 KB used of 2048 over the 18 days to 13 January.
        PlanLineCase{
            "corrected and partial", "\"quota\"=dword:00000002\n\"cycleday\"=dword:0000000e\n",
            kCorrectedPartialPlan,
            "plan - 1.40 MB of 2 MB (70%), 0.60 MB left, 0.03 MB a day, adjusted, partial"},
        PlanLineCase{"corrected and partial, Russian",
                     "\"quota\"=dword:00000002\n\"cycleday\"=dword:0000000e\n"
                     "\"lang\"=dword:00000001\n",
                     kCorrectedPartialPlan,
                     "тариф - 1.40 MB из 2 MB (70%), осталось 0.60 MB, 0.03 MB в день, "
                     "исправлено, неполный"}),
    tests::RowName{});

// The longest body: Russian, offline with the display hidden, every figure
// at its widest, a quota of the most MB, corrected and partial: the whole
// of it reaches the bubble, its buttons last.
TEST_F(PlanLineOfTheBubble, TheLongestBodyFitsItsBuffer) {
  harness::WriteFile(
      device_.RegistryPath(),
      harness::SettingsWithTargetGprs("\"quota\"=dword:003fffff\n\"cycleday\"=dword:0000000e\n"
                                      "\"lang\"=dword:00000001\n\"hideoff\"=dword:00000001\n"));
  harness::WriteFile(
      device_.DevicePath("Windows/info.tm"),
      "-2147483648 -2147483648 -2147483648 -2147483648 -2147483648 -2147483648 8627");
  harness::WriteFile(device_.DevicePath("Windows/plan.txt"),
                     "wenlox-plan 1\ncycleday 14\ncycle 2008-12-14 2009-01-13\n"
                     "counted 4294967295 4294967295\nadjustment -2147483648\npartial 2008-12-20\n"
                     "agreed -2147483648 -2147483648\nallowance 2008-12-27 0\n");
  script::UseScriptedDialup();
  Seen seen;
  ShowAndReadAt(15000, &seen);
  CloseProgramAt(16000);
  EXPECT_EQ(device_.RunProgram(), 0);
  const std::vector<std::string> lines = harness::Lines(seen.text);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(PlanLine(seen.text).find("MB в день, исправлено, неполный"), std::string::npos)
      << seen.text;
  EXPECT_EQ(lines.back(), "[Закрыть] [Соединить]");
}

void ShowAt(std::int64_t timeMs) {
  host::scripted::At(timeMs, [] { ShowStatisticsBubble(); });
}

// Samples are added in the order of their times, not of the calls that schedule them, so the
// expected lists below read by the clock.
void SampleAt(std::int64_t timeMs, std::vector<bool>* shown) {
  host::scripted::At(timeMs, [shown] { shown->push_back(ProgramBubble() != nullptr); });
}

class BubbleLife : public testing::Test {
 protected:
  // The device is a member and so is built before this body runs, which lets the body ask it for
  // the registry's path.
  BubbleLife() {
    RunAlone();
    harness::WriteFile(device_.RegistryPath(), harness::SettingsWithTargetGprs());
    script::UseScriptedDialup();
  }
  ScriptedDevice device_;
};

// Two ways to go: the first bubble is posted at 15 s and ends by its own time at 25 s. The second,
// posted at 45 s, would last until 55 s, but the fifth tick at 50 s takes it down early. Each end
// is bracketed by samples 100 ms before and after.
TEST_F(BubbleLife, ItGoesAfterTenSecondsAndAtTheFifthTick) {
  std::vector<bool> shown;
  ShowAt(15000);
  SampleAt(15100, &shown);
  SampleAt(24900, &shown);
  SampleAt(25100, &shown);  // its ten seconds are over
  ShowAt(45000);
  SampleAt(49900, &shown);
  SampleAt(50100, &shown);  // the fifth tick
  CloseProgramAt(51000);
  EXPECT_EQ(device_.RunProgram(), 0);
  EXPECT_EQ(shown, (std::vector<bool>{true, true, false, true, false}));
  // The first removal on record is the fifth tick's, so the end at 25 s left none before it.
  ASSERT_FALSE(host::NotificationRemovals().empty());
  EXPECT_TRUE(host::NotificationRemovals().front().wasShown) << "the fifth tick's removal";
}

TEST_F(BubbleLife, ExitTakesItDown) {
  ShowAt(1000);
  CloseProgramAt(2000);
  EXPECT_EQ(device_.RunProgram(), 0);
  EXPECT_TRUE(host::Notifications().empty());
  std::vector<bool> bubbleRemovals;
  for (const host::NotificationRemoval& removal : host::NotificationRemovals()) {
    if (removal.id == kBubbleId) bubbleRemovals.push_back(removal.wasShown);
  }
  EXPECT_EQ(bubbleRemovals, (std::vector<bool>{true}));
}

TEST_F(BubbleLife, CloseTakesItDown) {
  std::vector<bool> shown;
  ShowAt(1000);
  harness::TapBubbleButtonAt(2000, u"Close");
  // The sample before the tap proves that the bubble was there, so the later false is the button's
  // doing.
  SampleAt(1900, &shown);
  SampleAt(2200, &shown);
  CloseProgramAt(3000);
  EXPECT_EQ(device_.RunProgram(), 0);
  EXPECT_EQ(shown, (std::vector<bool>{true, false}));
}

// In memory only: the registry keeps what it had.
TEST_F(BubbleLife, HideAndThenShowReturnHidingToWhereItWasAndCloseEachBubble) {
  // Holds two kinds of sample in turn: the first and third say whether a bubble is up, the second
  // and fourth whether the display is visible.
  std::vector<bool> shown;
  std::vector<INT> hideOffline;
  const auto sampleHiding = [&](std::int64_t at) {
    host::scripted::At(at, [&] { hideOffline.push_back(appState.settings.hideOffline); });
  };
  ShowAt(1000);
  harness::TapBubbleButtonAt(2000, u"Hide");
  SampleAt(2200, &shown);
  sampleHiding(2200);
  // Hide changes the setting at once, but the display follows only at the next tick, at 10 s, so
  // it is looked at after that.
  host::scripted::At(11000, [&] { shown.push_back(IsWindowVisible(appState.mainWindow) != 0); });
  ShowAt(12000);
  // The button now reads Show because hiding is on; a tap on it turns the setting back to 0.
  harness::TapBubbleButtonAt(13000, u"Show");
  SampleAt(13200, &shown);
  sampleHiding(13200);
  // After the tick at 20 s, which brings the display back.
  host::scripted::At(21000, [&] { shown.push_back(IsWindowVisible(appState.mainWindow) != 0); });
  CloseProgramAt(22000);
  // Read before the program runs, so that any save during the run or at the exit would show as a
  // difference.
  const std::string registryBefore = harness::ReadFile(device_.RegistryPath());
  EXPECT_EQ(device_.RunProgram(), 0);
  EXPECT_EQ(hideOffline, (std::vector<INT>{1, 0}));
  EXPECT_EQ(shown, (std::vector<bool>{false, false, false, true}))
      << "each bubble closed; the display hidden by the poll after Hide, shown after Show";
  EXPECT_EQ(harness::ReadFile(device_.RegistryPath()), registryBefore);
}

// A tap outside the bubble closes it, as on the device, and does nothing
// else, over every full-screen page and over the plain screen. The bubble
// is shown as a tap shows it (over a page, the display takes no input: it
// was there before the page opened, or came from the tray); a tap on the
// page's "ok" (on the plain screen, on the empty screen below the taskbar)
// then only closes it and leaves the page open; and a tap on the display
// while the bubble is up only closes it too: no new bubble, no menu.
struct OutsideCase {
  const char* name;
  UINT pageCommand;  // 0: the plain screen
  friend void PrintTo(const OutsideCase& row, std::ostream* out) { *out << row.name; }
};

class TapOutsideTheBubble : public testing::TestWithParam<OutsideCase> {};

void TapAt(POINT point) {
  host::scripted::StylusDown(point.x, point.y);
  host::scripted::StylusUp(point.x, point.y);
}

TEST_P(TapOutsideTheBubble, ClosesItAndDoesNothingElse) {
  const OutsideCase& row = GetParam();
  RunAlone();
  ScriptedDevice device;
  const POINT onDisplay{131, 13};
  bool shownFirst = false, goneAfterFirstTap = false, pageStillOpen = false;
  bool shownAgain = false, goneAfterDisplayTap = false, noMenu = false;
  if (row.pageCommand != 0) {
    host::scripted::At(1000,
                       [&] { PostMessageW(appState.mainWindow, WM_COMMAND, row.pageCommand, 0); });
  }
  host::scripted::At(2000, [] { ShowStatisticsBubble(); });
  host::scripted::At(2500, [&] {
    shownFirst = ProgramBubble() != nullptr;
    if (row.pageCommand != 0) {
      harness::TapDoneButton();
    } else {
      TapAt(POINT{120, 300});
    }
  });
  host::scripted::At(3000, [&] {
    goneAfterFirstTap = ProgramBubble() == nullptr;
    pageStillOpen = row.pageCommand == 0 || host::CurrentFullScreenDialog() != nullptr;
    ShowStatisticsBubble();
  });
  host::scripted::At(3500, [&] {
    shownAgain = ProgramBubble() != nullptr;
    TapAt(onDisplay);
  });
  host::scripted::At(4500, [&] {
    goneAfterDisplayTap = ProgramBubble() == nullptr;
    noMenu = host::OpenMenuLevels().empty();
    if (row.pageCommand != 0) host::scripted::PressKey(VK_ESCAPE);
  });
  CloseProgramAt(5500);
  ASSERT_EQ(device.RunProgram(), 0);
  EXPECT_TRUE(shownFirst);
  EXPECT_TRUE(goneAfterFirstTap) << "the bubble stays after a tap outside it";
  EXPECT_TRUE(pageStillOpen) << "the tap that closed the bubble acted on the page";
  EXPECT_TRUE(shownAgain);
  EXPECT_TRUE(goneAfterDisplayTap) << "a tap on the display showed the bubble again";
  EXPECT_TRUE(noMenu);
}

INSTANTIATE_TEST_SUITE_P(Screens, TapOutsideTheBubble,
                         testing::Values(OutsideCase{"over the settings", kCommandSettings},
                                         OutsideCase{"over the history page", kCommandHistory},
                                         OutsideCase{"over the plan page", kCommandDataPlan},
                                         OutsideCase{"over the plain screen", 0}),
                         tests::RowName{});

}  // namespace
