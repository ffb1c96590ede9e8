// Starting the program: the log, the display window, and the running copy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/interface_text.h"
#include "host/dialogs/message_boxes.h"
#include "host/events/scripted.h"
#include "host/system/processes.h"
#include "platform/windows.h"
#include "settings/settings_dialog.h"
#include "tests/support/case_names.h"
#include "tests/support/display_picture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/program_harness.h"
#include "tests/support/settings_dialog_driver.h"

namespace {

using harness::CloseProgramAt;
using harness::ScriptedDevice;

// The stored value is inverted: 1 turns the tray icon off and 0 turns it on.
constexpr char kTrayOff[] =
    "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\n\"tray\"=dword:00000001\n";

TEST(StartUp, NormalStartWritesThreeLogLines) {
  ScriptedDevice device;  // starts at 9:05:07
  CloseProgramAt(1000);
  EXPECT_EQ(device.RunProgram(), 0);
  // Hours, minutes and seconds are logged without leading zeros, so 9:05:07 reads 9:5:7. The whole
  // file is compared, so an extra line fails the test as well.
  EXPECT_EQ(harness::ReadFile(device.DevicePath("wenlox.log")),
            "9:5:7 - reg-settings loaded\n"
            "9:5:7 - proc-check finished (no proc)\n"
            "9:5:7 - Init ended\n");
}

struct ScreenCase {
  int screenWidth;
  int screenHeight;
  // Right and bottom lie one past the last pixel, as in any RECT: {116, 0, 146, 26} is 30 wide and
  // 26 high.
  RECT display;
  friend void PrintTo(const ScreenCase& row, std::ostream* out) {
    *out << row.screenWidth << "x" << row.screenHeight;
  }
};

class DisplayWindowPlacement : public testing::TestWithParam<ScreenCase> {};

TEST_P(DisplayWindowPlacement, SitsInTheTaskbarAtItsScale) {
  ScriptedDevice device({GetParam().screenWidth, GetParam().screenHeight});
  RECT seen{};
  bool visible = false;
  // Sampled while the program runs, since the window is destroyed by the time RunProgram returns.
  // If the callback never ran, `visible` would still be false and the test would fail.
  host::scripted::At(500, [&] {
    GetWindowRect(appState.mainWindow, &seen);
    visible = IsWindowVisible(appState.mainWindow);
  });
  CloseProgramAt(1000);
  EXPECT_EQ(device.RunProgram(), 0);
  const RECT& expected = GetParam().display;
  EXPECT_TRUE(visible);
  EXPECT_EQ(seen.left, expected.left);
  EXPECT_EQ(seen.top, expected.top);
  EXPECT_EQ(seen.right, expected.right);
  EXPECT_EQ(seen.bottom, expected.bottom);
}

// The scale depends on the width: 320 is the last width at scale 1 and 321 the first at scale 2,
// where each edge doubles (116 to 232, 146 to 292, 26 to 52). 240x320 and 320x240 share one place,
// so the left edge does not follow the screen's width.
INSTANTIATE_TEST_SUITE_P(Screens, DisplayWindowPlacement,
                         testing::Values(ScreenCase{240, 320, {116, 0, 146, 26}},
                                         ScreenCase{320, 240, {116, 0, 146, 26}},
                                         ScreenCase{321, 480, {232, 0, 292, 52}},
                                         ScreenCase{480, 640, {232, 0, 292, 52}}),
                         [](const testing::TestParamInfo<ScreenCase>& info) {
                           return std::to_string(info.param.screenWidth) + "x" +
                                  std::to_string(info.param.screenHeight);
                         });

// A stored position is brought into the settings slider's range, from its
// left end (16, 31 at scale 2) to its right end (219, 437) and no further
// right than keeps the whole display on the screen; the registry keeps what
// it held until the settings are saved.
struct StoredPositionCase {
  const char* name;
  int screenWidth, screenHeight;
  // The eight hex digits of the dword, pasted into the registry text as they stand; negative
  // positions are written in two's complement.
  const char* xtask;
  // The left edge expected on the screen, after the stored value has been limited.
  LONG left;
  friend void PrintTo(const StoredPositionCase& row, std::ostream* out) { *out << row.name; }
};

class StoredPosition : public testing::TestWithParam<StoredPositionCase> {};

TEST_P(StoredPosition, KeepsTheDisplayWithinTheSlidersRangeOnTheScreen) {
  const StoredPositionCase& row = GetParam();
  ScriptedDevice device({row.screenWidth, row.screenHeight});
  const std::string registry = std::string("REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\n") +
                               "\"xtask\"=dword:" + row.xtask + "\n";
  harness::WriteFile(device.RegistryPath(), registry);
  RECT seen{};
  host::scripted::At(500, [&] { GetWindowRect(appState.mainWindow, &seen); });
  CloseProgramAt(1000);
  EXPECT_EQ(device.RunProgram(), 0);
  const LONG width = row.screenWidth > 320 ? 60 : 30;
  EXPECT_EQ(seen.left, row.left);
  EXPECT_EQ(seen.right, row.left + width);
  EXPECT_EQ(harness::ReadFile(device.RegistryPath()), registry);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, StoredPosition,
    testing::Values(StoredPositionCase{"inside", 240, 320, "00000032", 50},
                    StoredPositionCase{"left of the slider", 240, 320, "0000000a", 16},
                    StoredPositionCase{"at the right end", 240, 320, "000000d2", 210},
                    StoredPositionCase{"beyond the right end", 240, 320, "000000d3", 210},
                    StoredPositionCase{"far beyond", 240, 320, "7fffffff", 210},
                    StoredPositionCase{"left of the screen", 240, 320, "fffffffb", 16},
                    StoredPositionCase{"the most negative", 240, 320, "80000000", 16},
                    StoredPositionCase{"beyond the slider of a wide screen", 320, 240, "00000122",
                                       219},
                    StoredPositionCase{"beyond at scale 2", 480, 640, "000001f4", 420},
                    StoredPositionCase{"left at scale 2", 480, 640, "00000010", 31}),
    tests::RowName{});

// The right end of a 480-pixel screen's taskbar, 420, in the registry of a
// 240x320 device: the whole display stands at the right end of the screen,
// where the settings slider ends too: its thumb opens at its right end, and
// dragged past either end of the screen it takes the display to 16 and back
// to 210.
TEST(StartUp, APositionFromALargerScreenShowsTheWholeDisplayAtTheSlidersEnd) {
  ScriptedDevice device;
  harness::WriteFile(
      device.RegistryPath(),
      "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\n\"xtask\"=dword:000001a4\n");
  host::Surface seen;
  host::Surface expected;
  host::scripted::At(1000, [&] {
    seen = harness::ScreenArea(RECT{210, 0, 240, 26});
    expected = harness::ExpectedDisplay(harness::ScreenColumn(210, 26), 1, {u"0k", u"0k", false});
  });
  host::scripted::At(2000, harness::PressControlA);
  // A drag from one end of the slider, where its thumb stands at that end
  // of the range (half a thumb inside the slider), past the other end.
  std::vector<LONG> afterDrags;
  const auto dragAt = [&](std::int64_t timeMs, bool fromRight, int toX) {
    host::scripted::At(timeMs, [fromRight, toX] {
      RECT slider{};
      GetWindowRect(harness::SettingsItem(kPositionSlider), &slider);
      const int y = (slider.top + slider.bottom) / 2;
      const int fromX = fromRight ? slider.right - 5 : slider.left + 5;
      host::scripted::StylusDown(fromX, y);
      host::scripted::StylusMove(toX, y);
      host::scripted::StylusUp(toX, y);
    });
    host::scripted::At(timeMs + 200, [&] {
      RECT display{};
      GetWindowRect(appState.mainWindow, &display);
      afterDrags.push_back(display.left);
    });
  };
  dragAt(3000, true, 0);
  dragAt(3500, false, 239);
  host::scripted::At(4000, [] { host::scripted::PressKey(VK_ESCAPE); });
  CloseProgramAt(5000);
  EXPECT_EQ(device.RunProgram(), 0);
  EXPECT_EQ(seen.pixels, expected.pixels);
  EXPECT_EQ(afterDrags, (std::vector<LONG>{16, 210}));
}

// The class is already registered for the module, so registering it fails
// with the platform's ERROR_CLASS_ALREADY_EXISTS; the line has two blanks
// before the dash, one of the text and one of the code's part.
TEST(StartUp, AFailedClassRegistrationLogsItsErrorAndEnds) {
  ScriptedDevice device;
  WNDCLASSW taken{};
  taken.lpfnWndProc = DefWindowProcW;
  taken.hInstance = device.instance();
  taken.lpszClassName = u"WENLOX";
  // An assertion, because the test schedules no close: if the name were still free, the program
  // would start normally and its message loop would have nothing to end it.
  ASSERT_NE(RegisterClassW(&taken), 0);
  EXPECT_EQ(device.RunProgram(), 0);
  // The start ends before a window is made, and the exit code is still 0.
  EXPECT_FALSE(appState.mainWindow);
  EXPECT_EQ(harness::ReadFile(device.DevicePath("wenlox.log")),
            "9:5:7 - reg-settings loaded\n"
            "9:5:7 - proc-check finished (no proc)\n"
            "9:5:7 - registr.class error:  - 1410\n");
}

TEST(StartUp, ExitEndsTheLoopWithCodeZeroAndUnregistersTheClass) {
  ScriptedDevice device;
  host::scripted::At(1000, [] {
    // The accelerator form of a command: 1 in the high word.
    PostMessageW(appState.mainWindow, WM_COMMAND, MAKEWPARAM(32772, 1), 0);
  });
  EXPECT_EQ(device.RunProgram(), 0);
  EXPECT_FALSE(IsWindow(appState.mainWindow));
  // Registering a name that is already taken fails, so a second registration that succeeds proves
  // the program gave the class up.
  WNDCLASSW again{};
  again.lpfnWndProc = DefWindowProcW;
  again.hInstance = device.instance();
  again.lpszClassName = u"WENLOX";
  EXPECT_NE(RegisterClassW(&again), 0) << "the class is still registered";
}

TEST(StartUp, CommandsWithoutRowsChangeNothing) {
  ScriptedDevice device;
  bool stillThere = false;
  // Neither 40000 nor 7 belongs to a command. One comes in the menu form and the other in the
  // accelerator form, so both ways in are covered.
  host::scripted::At(1000, [] {
    PostMessageW(appState.mainWindow, WM_COMMAND, 40000, 0);
    PostMessageW(appState.mainWindow, WM_COMMAND, MAKEWPARAM(7, 1), 0);
  });
  host::scripted::At(1500, [] { host::scripted::PressKey('Q', true); });
  // Sampled after both commands and the key press, and before the close, so a hidden or closed
  // window here could only come from one of them.
  host::scripted::At(2000, [&] { stillThere = IsWindowVisible(appState.mainWindow); });
  CloseProgramAt(3000);
  EXPECT_EQ(device.RunProgram(), 0);
  EXPECT_TRUE(stillThere);
}

TEST(StartUp, HiddenWhileOfflineShowsAtStartAndHidesAtTheFirstTick) {
  ScriptedDevice device;
  harness::WriteFile(device.RegistryPath(),
                     "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\n"
                     "\"hideoff\"=dword:00000001\n");
  // Both flags start as the opposite of what is expected, so a callback that never ran fails the
  // test.
  bool visibleAtStart = false;
  bool visibleAfterTick = true;
  host::scripted::At(0, [&] { visibleAtStart = IsWindowVisible(appState.mainWindow); });
  // The first tick comes at 10 s. Hiding is decided there and not at the start, so the display is
  // looked at half a second later.
  host::scripted::At(10500, [&] { visibleAfterTick = IsWindowVisible(appState.mainWindow); });
  CloseProgramAt(11000);
  EXPECT_EQ(device.RunProgram(), 0);
  EXPECT_TRUE(visibleAtStart);
  EXPECT_FALSE(visibleAfterTick);
}

class RunningCopy : public testing::Test {
 protected:
  // One entry stands for the program itself and the second for the copy, so it takes two of the
  // name to count as already running.
  void SetUp() override { host::SetScriptedProcesses({u"Wenlox2.exe", u"Wenlox2.exe"}); }
  ScriptedDevice device;
};

TEST_F(RunningCopy, WithTheTrayIconOnEndsSilently) {
  // No close is scheduled in these tests: the program finds the copy and returns before it reaches
  // its message loop.
  EXPECT_EQ(device.RunProgram(), 0);
  EXPECT_TRUE(host::MessageBoxesShown().empty());
  EXPECT_FALSE(appState.mainWindow);
  // The log stops before the "proc-check finished" line, which is written only when no copy is
  // found.
  EXPECT_EQ(harness::ReadFile(device.DevicePath("wenlox.log")), "9:5:7 - reg-settings loaded\n");
}

TEST_F(RunningCopy, WithTheTrayIconOffOffersItAndYesStoresIt) {
  harness::WriteFile(device.RegistryPath(), kTrayOff);
  host::AnswerMessageBoxesWith(IDYES);
  EXPECT_EQ(device.RunProgram(), 0);

  const auto& boxes = host::MessageBoxesShown();
  // An assertion, because the lines below index both boxes.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, u"Show tray icon?");
  EXPECT_EQ(boxes[0].caption, u" Wenlox");
  EXPECT_EQ(boxes[0].type, MB_YESNO | MB_ICONWARNING);
  // The question comes before the main window exists, so the box has no owner.
  EXPECT_FALSE(boxes[0].owner);
  EXPECT_EQ(boxes[1].text, u"You`ll see it after reset.");
  EXPECT_EQ(boxes[1].caption, u" Wenlox");
  EXPECT_EQ(boxes[1].type, MB_OK | MB_ICONWARNING);
  // Yes stores 0, the value that turns the icon on.
  EXPECT_NE(harness::ReadFile(device.RegistryPath()).find("\"tray\"=dword:00000000"),
            std::string::npos);
  EXPECT_FALSE(appState.mainWindow);
  EXPECT_EQ(harness::ReadFile(device.DevicePath("wenlox.log")),
            "9:5:7 - reg-settings loaded\n9:5:7 - show mb\n");
}

// Yes, but the registry cannot be written (the disk is full): the user is
// told so, and not that the icon will show.
TEST_F(RunningCopy, AYesThatCannotBeSavedSaysSo) {
  harness::WriteFile(device.RegistryPath(), kTrayOff);
  host::AnswerMessageBoxesWith(IDYES);
  {
    // The limit must start after the registry file is written, or the set-up itself would fail. It
    // is far shorter than the registry text, so the save cannot succeed, and the inner block lifts
    // it before the results are read.
    harness::FileSizeLimit diskFull(8);
    EXPECT_EQ(device.RunProgram(), 0);
  }
  const auto& boxes = host::MessageBoxesShown();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, u"Show tray icon?");
  EXPECT_EQ(boxes[1].text, u"Can't save new settings.");
  EXPECT_EQ(boxes[1].type, MB_TOPMOST | MB_ICONWARNING);
  // The failed save leaves the old file whole, neither cut short nor emptied.
  EXPECT_EQ(harness::ReadFile(device.RegistryPath()), kTrayOff);
}

TEST_F(RunningCopy, NoLeavesTheRegistryAsItWas) {
  harness::WriteFile(device.RegistryPath(), kTrayOff);
  host::AnswerMessageBoxesWith(IDNO);
  EXPECT_EQ(device.RunProgram(), 0);
  // After No there is just the question, with no second box.
  EXPECT_EQ(host::MessageBoxesShown().size(), 1u);
  EXPECT_NE(harness::ReadFile(device.RegistryPath()).find("\"tray\"=dword:00000001"),
            std::string::npos);
}

// Two processes of other names, one differing from "Wenlox2.exe" only in
// case: none is a copy, so the start goes on to the end and shows the display.
TEST(StartUp, AnotherExecutableNameIsNoCopy) {
  ScriptedDevice device;
  // The two "wenlox" entries show that a repeated name is not enough, and "Wenlox2.EXE" that the
  // comparison minds case: if it did not, there would be two matches and the program would end as
  // a copy.
  host::SetScriptedProcesses({u"wenlox", u"wenlox", u"Wenlox2.EXE", u"Wenlox2.exe"});
  bool shown = false;
  host::scripted::At(500, [&] { shown = IsWindowVisible(appState.mainWindow); });
  CloseProgramAt(1000);
  EXPECT_EQ(device.RunProgram(), 0);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(host::MessageBoxesShown().empty());
  EXPECT_EQ(harness::ReadFile(device.DevicePath("wenlox.log")),
            "9:5:7 - reg-settings loaded\n"
            "9:5:7 - proc-check finished (no proc)\n"
            "9:5:7 - Init ended\n");
}

}  // namespace
