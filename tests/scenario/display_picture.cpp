// What the taskbar display shows on the composed screen: the two counters,
// bold exactly while online, over a copy of the taskbar's own background.
#include "tests/support/display_picture.h"

#include <gtest/gtest.h>

#include <string>

#include "app/app_state.h"
#include "host/dialup/script.h"
#include "host/events/scripted.h"
#include "host/shell/shell_records.h"
#include "platform/gdi.h"
#include "platform/windows.h"
#include "tests/support/program_harness.h"

namespace {

using harness::DisplayLines;
using harness::ScriptedDevice;
namespace dialup = host::dialup_script;

constexpr char kTargetGprs[] =
    "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\n"
    "\"connection\"=hex:47,00,50,00,52,00,53,00,00,00\n";

// The display as the screen shows it and as it should look.
struct Comparison {
  host::Surface seen;
  host::Surface expected;
  int ink = 0;
};

Comparison CompareDisplay(int taskbarX, int scale, const DisplayLines& lines) {
  const int width = 30 * scale;
  const int height = 26 * scale;
  const auto background = harness::ScreenColumn(taskbarX - 1, height);
  Comparison comparison;
  comparison.seen = harness::ScreenArea(RECT{taskbarX, 0, taskbarX + width, height});
  comparison.expected = harness::ExpectedDisplay(background, scale, lines);
  comparison.ink = harness::InkPixels(comparison.seen, background);
  return comparison;
}

void CloseProgramAt(std::int64_t timeMs) {
  host::scripted::At(timeMs, [] { PostMessageW(appState.mainWindow, WM_CLOSE, 0, 0); });
}

TEST(DisplayPicture, OfflineDefaultsShowZeroTwiceInNormalWeight) {
  ScriptedDevice device;
  Comparison display;
  host::scripted::At(1000, [&] { display = CompareDisplay(116, 1, {u"0k", u"0k", false}); });
  CloseProgramAt(2000);
  EXPECT_EQ(device.RunProgram(), 0);
  EXPECT_GT(display.ink, 0);
  EXPECT_EQ(display.seen.pixels, display.expected.pixels);
}

TEST(DisplayPicture, TheMonthFromTheCounterFileShowsInMegabytes) {
  ScriptedDevice device;
  harness::WriteFile(device.DevicePath("Windows/info.tm"), "0 0 1536 0 0 0 8627");
  Comparison display;
  host::scripted::At(1000, [&] { display = CompareDisplay(116, 1, {u"0k", u"1.50m", false}); });
  CloseProgramAt(2000);
  EXPECT_EQ(device.RunProgram(), 0);
  EXPECT_EQ(display.seen.pixels, display.expected.pixels);
}

TEST(DisplayPicture, BoldExactlyWhileOnline) {
  ScriptedDevice device;
  harness::WriteFile(device.RegistryPath(), kTargetGprs);
  dialup::UseScriptedDialup();
  const HRASCONN link = dialup::Connect(u"GPRS");
  Comparison online;
  Comparison offline;
  host::scripted::At(1000, [&] { online = CompareDisplay(116, 1, {u"0k", u"0k", true}); });
  host::scripted::At(12000, [&] { dialup::Drop(link); });
  host::scripted::At(21000, [&] { offline = CompareDisplay(116, 1, {u"0k", u"0k", false}); });
  CloseProgramAt(22000);
  EXPECT_EQ(device.RunProgram(), 0);
  EXPECT_EQ(online.seen.pixels, online.expected.pixels);
  EXPECT_EQ(offline.seen.pixels, offline.expected.pixels);
  EXPECT_GT(online.ink, offline.ink) << "bold text has more ink";
}

// Online the lines show Session:all over Day:all, offline Day:all over
// Month:all: 3 KB out and 4 KB in on top of a day of 11 KB and a month of
// 300 KB tell the four apart.
TEST(DisplayPicture, EachStateShowsItsOwnPairOfCounters) {
  ScriptedDevice device;
  harness::WriteFile(device.RegistryPath(), kTargetGprs);
  harness::WriteFile(device.DevicePath("Windows/info.tm"), "5 6 100 200 0 0 8627");
  dialup::UseScriptedDialup();
  const HRASCONN link = dialup::Connect(u"GPRS");
  host::scripted::At(5000, [&] { dialup::SetCounts(link, 3 * 1024, 4 * 1024); });
  Comparison online;
  Comparison offline;
  host::scripted::At(11000, [&] { online = CompareDisplay(116, 1, {u"7k", u"18k", true}); });
  host::scripted::At(12000, [&] { dialup::Drop(link); });
  host::scripted::At(21000, [&] { offline = CompareDisplay(116, 1, {u"18k", u"307k", false}); });
  CloseProgramAt(22000);
  EXPECT_EQ(device.RunProgram(), 0);
  EXPECT_EQ(online.seen.pixels, online.expected.pixels);
  EXPECT_EQ(offline.seen.pixels, offline.expected.pixels);
}

TEST(DisplayPicture, TheBackgroundIsTheTaskbarColumnLeftOfTheDisplay) {
  ScriptedDevice device;
  harness::WriteFile(device.RegistryPath(),
                     "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\n"
                     "\"xtask\"=dword:00000096\n");  // 150
  // Mark the taskbar's column 149 so that no other column can pass for it.
  host::scripted::At(500, [] {
    HWND taskbar = host::TaskbarWindow();
    HDC dc = GetDC(taskbar);
    for (int y = 0; y < 26; ++y) SetPixel(dc, 149, y, RGB(255, 0, 255));
    ReleaseDC(taskbar, dc);
    InvalidateRect(appState.mainWindow, nullptr, FALSE);
  });
  Comparison display;
  host::scripted::At(1000, [&] { display = CompareDisplay(150, 1, {u"0k", u"0k", false}); });
  CloseProgramAt(2000);
  EXPECT_EQ(device.RunProgram(), 0);
  EXPECT_EQ(display.seen.pixels, display.expected.pixels);
  EXPECT_EQ(display.seen.At(0, 0), 0xFF00FFu);
  EXPECT_EQ(display.seen.At(29, 25), 0xFF00FFu);
}

TEST(DisplayPicture, MovingTheDisplayMovesItsBackgroundAtTheNextPaint) {
  ScriptedDevice device;
  host::scripted::At(500, [] {
    HWND taskbar = host::TaskbarWindow();
    HDC dc = GetDC(taskbar);
    for (int y = 0; y < 26; ++y) SetPixel(dc, 149, y, RGB(255, 0, 255));
    ReleaseDC(taskbar, dc);
    // As the settings' position slider moves it.
    appState.settings.taskbarX = 150;
    SetWindowPos(appState.mainWindow, HWND_TOPMOST, 150, 0, 30, 26, SWP_NOSIZE | SWP_SHOWWINDOW);
  });
  Comparison beforePaint;
  Comparison afterPaint;
  host::scripted::At(1000, [&] { beforePaint = CompareDisplay(150, 1, {u"0k", u"0k", false}); });
  host::scripted::At(10500, [&] { afterPaint = CompareDisplay(150, 1, {u"0k", u"0k", false}); });
  CloseProgramAt(11000);
  EXPECT_EQ(device.RunProgram(), 0);
  EXPECT_NE(beforePaint.seen.At(0, 0), 0xFF00FFu) << "the old picture moves along until a paint";
  EXPECT_EQ(afterPaint.seen.pixels, afterPaint.expected.pixels);
  EXPECT_EQ(afterPaint.seen.At(0, 0), 0xFF00FFu);
}

TEST(DisplayPicture, ScaleTwoDoublesTheDisplayAndItsFont) {
  ScriptedDevice device({480, 640});
  Comparison display;
  host::scripted::At(1000, [&] { display = CompareDisplay(232, 2, {u"0k", u"0k", false}); });
  CloseProgramAt(2000);
  EXPECT_EQ(device.RunProgram(), 0);
  EXPECT_GT(display.ink, 0);
  EXPECT_EQ(display.seen.pixels, display.expected.pixels);
}

}  // namespace
