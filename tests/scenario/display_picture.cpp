// What the taskbar display shows on the composed screen: the two counters,
// bold exactly while online, over a copy of the taskbar's own background.
#include "tests/support/display_picture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/commands.h"
#include "host/dialup/script.h"
#include "host/dialup/watched_link.h"
#include "host/events/scripted.h"
#include "host/shell/shell_records.h"
#include "platform/control_messages.h"
#include "platform/gdi.h"
#include "platform/windows.h"
#include "settings/settings_dialog.h"
#include "tests/support/case_names.h"
#include "tests/support/program_harness.h"
#include "tests/support/settings_dialog_driver.h"

namespace {

using harness::CloseProgramAt;
using harness::DisplayLines;
using harness::ScriptedDevice;
namespace dialup = host::dialup_script;

// The display as the screen shows it and as it should look.
struct Comparison {
  // Filled in by CompareDisplay. The ink is counted in the seen picture only, as what differs from
  // the background, so a test can tell that text was drawn at all.
  host::Surface seen;
  host::Surface expected;
  int ink = 0;
};

// Has to be called from a scripted event, while the display is on the screen. For taskbarX 116 at
// scale 1 it takes column 115 as the background and the area from 116 up to but not including 146,
// 26 rows high; at scale 2 the area is 60 by 52.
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
  // The third number is part of the month, in KB: 1536 / 1024 gives the 1.50m of the lower line.
  harness::WriteFile(device.DevicePath("Windows/info.tm"), "0 0 1536 0 0 0 8627");
  Comparison display;
  host::scripted::At(1000, [&] { display = CompareDisplay(116, 1, {u"0k", u"1.50m", false}); });
  CloseProgramAt(2000);
  EXPECT_EQ(device.RunProgram(), 0);
  EXPECT_EQ(display.seen.pixels, display.expected.pixels);
}

TEST(DisplayPicture, BoldExactlyWhileOnline) {
  ScriptedDevice device;
  harness::WriteFile(device.RegistryPath(), harness::SettingsWithTargetGprs());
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
  harness::WriteFile(device.RegistryPath(), harness::SettingsWithTargetGprs());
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

// A restart while the session's link stays up: the first run has 3 KB out
// and 4 KB in and writes them at its exit; the second finds 5 KB and 6 KB.
// Its Session figure is the link's whole 11 KB, as --status tells it, while
// the day adds only the 4 KB that the file does not hold yet.
TEST(DisplayPicture, AfterARestartMidSessionTheSessionFigureGoesOn) {
  ScriptedDevice device;
  harness::WriteFile(device.RegistryPath(), harness::SettingsWithTargetGprs());
  harness::WriteFile(device.DevicePath("Windows/info.tm"), "5 6 100 200 0 0 8627");
  dialup::UseScriptedDialup();
  const HRASCONN link = dialup::Connect(u"GPRS");
  host::scripted::At(5000, [&] { dialup::SetCounts(link, 3 * 1024, 4 * 1024); });
  CloseProgramAt(15000);
  ASSERT_EQ(device.RunProgram(), 0);

  host::scripted::At(20000, [&] { dialup::SetCounts(link, 5 * 1024, 6 * 1024); });
  Comparison online;
  std::uint32_t statusSessionKb = 0;
  host::scripted::At(31000, [&] {
    online = CompareDisplay(116, 1, {u"11k", u"22k", true});
    const auto watched = host::dialup::CurrentWatchedLink();
    if (watched) statusSessionKb = (watched->sent >> 10) + (watched->received >> 10);
  });
  CloseProgramAt(32000);
  EXPECT_EQ(device.RunProgram(), 0);
  EXPECT_EQ(online.seen.pixels, online.expected.pixels);
  EXPECT_EQ(statusSessionKb, 11u) << "--status tells the session the display shows";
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
    // The display has already been painted with the old column, so it needs a new paint to pick up
    // the marked one.
    InvalidateRect(appState.mainWindow, nullptr, FALSE);
  });
  Comparison display;
  host::scripted::At(1000, [&] { display = CompareDisplay(150, 1, {u"0k", u"0k", false}); });
  CloseProgramAt(2000);
  EXPECT_EQ(device.RunProgram(), 0);
  EXPECT_EQ(display.seen.pixels, display.expected.pixels);
  // The two opposite corners carry no ink, so they show the bare background. The colour has equal
  // red and blue, which makes the different byte orders of COLORREF and the surface irrelevant.
  EXPECT_EQ(display.seen.At(0, 0), 0xFF00FFu);
  EXPECT_EQ(display.seen.At(29, 25), 0xFF00FFu);
}

TEST(DisplayPicture, MovingTheDisplayMovesItsBackgroundAtTheNextPaint) {
  ScriptedDevice device;
  host::scripted::At(500, [] {
    HWND taskbar = host::TaskbarWindow();
    HDC dc = GetDC(taskbar);
    // The display still covers columns 116 to 145 here, so column 149 is free taskbar that can be
    // marked.
    for (int y = 0; y < 26; ++y) SetPixel(dc, 149, y, RGB(255, 0, 255));
    ReleaseDC(taskbar, dc);
    // As the settings' position slider moves it.
    appState.settings.taskbarX = 150;
    // SWP_NOSIZE makes the call ignore the 30 and 26; only the position changes.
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
  // The default position scales along with the size: 2 * 116 = 232.
  host::scripted::At(1000, [&] { display = CompareDisplay(232, 2, {u"0k", u"0k", false}); });
  CloseProgramAt(2000);
  EXPECT_EQ(device.RunProgram(), 0);
  EXPECT_GT(display.ink, 0);
  EXPECT_EQ(display.seen.pixels, display.expected.pixels);
}

// A full-screen page shows its caption in the taskbar after the start
// flag. The display moved there (its background the taskbar's column just
// left of it, under the caption's letters) still shows the taskbar's own
// background, never a line of the caption's, while the page is open (a poll
// paints it then), and is
// painted anew at once when the page closes and the caption goes: a figure
// changed without a repaint shows right after the close. The clean
// background is the taskbar's column 1, left of the start flag.
struct PageCase {
  const char* name;
  int scale;
  UINT command;
  friend void PrintTo(const PageCase& row, std::ostream* out) { *out << row.name; }
};

class UnderAPagesCaption : public testing::TestWithParam<PageCase> {};

// Pixels of the taskbar from the start flag to the clock, outside the
// display, that are not its background: the caption's letters.
int CaptionInk(const host::Surface& taskbar, const std::vector<std::uint32_t>& clean, int scale,
               const RECT& display) {
  int ink = 0;
  for (int y = 0; y < taskbar.height; ++y) {
    for (int x = 24 * scale; x < 150 * scale; ++x) {
      const bool onDisplay = x >= display.left && x < display.right;
      if (!onDisplay && taskbar.At(x, y) != clean[y]) ++ink;
    }
  }
  return ink;
}

TEST_P(UnderAPagesCaption, TheDisplayKeepsTheTaskbarsOwnBackground) {
  const PageCase& row = GetParam();
  const int scale = row.scale;
  ScriptedDevice device({240 * scale, 320 * scale});
  const int taskbarX = 40 * scale;
  char registry[160];
  std::snprintf(registry, sizeof registry,
                "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\n\"xtask\"=dword:%08x\n",
                static_cast<unsigned>(taskbarX));
  harness::WriteFile(device.RegistryPath(), registry);
  const int height = 26 * scale;
  const RECT display{taskbarX, 0, taskbarX + 30 * scale, height};
  host::Surface open;
  host::Surface taskbarOpen;
  host::Surface closed;
  std::vector<std::uint32_t> clean;
  host::scripted::At(1000, [&] { PostMessageW(appState.mainWindow, WM_COMMAND, row.command, 0); });
  // The poll at 10 s paints the display while the page is open.
  host::scripted::At(10500, [&] {
    open = harness::ScreenArea(display);
    taskbarOpen = harness::ScreenArea(RECT{0, 0, 240 * scale, height});
    clean = harness::ScreenColumn(1, height);
    appState.traffic.monthIn = 1536;  // the lower line's 1.50m, not painted yet
  });
  host::scripted::At(11000, [] { host::scripted::PressKey(VK_ESCAPE); });
  host::scripted::At(11500, [&] { closed = harness::ScreenArea(display); });
  CloseProgramAt(12000);
  ASSERT_EQ(device.RunProgram(), 0);

  EXPECT_GT(CaptionInk(taskbarOpen, clean, scale, display), 0) << "the page shows no caption";
  EXPECT_EQ(open.pixels, harness::ExpectedDisplay(clean, scale, {u"0k", u"0k", false}).pixels)
      << "the display shows more than the taskbar's background under its figures";
  EXPECT_EQ(closed.pixels, harness::ExpectedDisplay(clean, scale, {u"0k", u"1.50m", false}).pixels)
      << "the display was not painted anew when the caption went";
}

INSTANTIATE_TEST_SUITE_P(Pages, UnderAPagesCaption,
                         testing::Values(PageCase{"settings", 1, kCommandSettings},
                                         PageCase{"settings at scale 2", 2, kCommandSettings},
                                         PageCase{"history page", 1, kCommandHistory},
                                         PageCase{"plan page", 1, kCommandDataPlan},
                                         PageCase{"plan page at scale 2", 2, kCommandDataPlan}),
                         tests::RowName{});

// The slider moves the display under the caption while the settings are
// open: at the next poll's paint it shows the taskbar's own background.
TEST(DisplayPicture, MovedUnderTheSettingsCaptionItShowsTheTaskbarsOwnBackground) {
  ScriptedDevice device;
  host::Surface moved;
  std::vector<std::uint32_t> clean;
  host::scripted::At(1000,
                     [] { PostMessageW(appState.mainWindow, WM_COMMAND, kCommandSettings, 0); });
  host::scripted::At(2000, [] {
    SendMessageW(harness::SettingsDialog(), WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, 40), 0);
  });
  host::scripted::At(10500, [&] {
    moved = harness::ScreenArea(RECT{40, 0, 70, 26});
    clean = harness::ScreenColumn(1, 26);
  });
  CloseProgramAt(11000);
  ASSERT_EQ(device.RunProgram(), 0);
  EXPECT_EQ(appState.settings.taskbarX, 40);
  EXPECT_EQ(moved.pixels, harness::ExpectedDisplay(clean, 1, {u"0k", u"0k", false}).pixels);
}

// Figures of 10 MB or more are wider than the display in the face's own
// proportions; they are drawn condensed, and read back whole: every digit
// inside the display, none that could be taken for another. Those of 100 MB
// and more keep fewer decimals (LegibleFigures below).
struct CondensedCase {
  // Used as the name of the row in the test's output, through PrintTo.
  const char* name;
  int scale;
  bool online;
  // Offline the upper line is Day:all and the lower Month:all; online (a
  // session of no traffic yet) Session:all and Day:all.
  std::string counterFile;
  // The texts expected on the two lines, worked out from counterFile. 1000 KB is already shown in
  // megabytes, as 0.98m.
  std::u16string upper;
  std::u16string lower;
  friend void PrintTo(const CondensedCase& row, std::ostream* out) { *out << row.name; }
};

class CondensedText : public testing::TestWithParam<CondensedCase> {};

TEST_P(CondensedText, ReadsBackWholeAndDistinct) {
  const CondensedCase& row = GetParam();
  harness::DeviceOptions options;
  options.screenWidth = 240 * row.scale;
  options.screenHeight = 320 * row.scale;
  ScriptedDevice device(options);
  harness::WriteFile(device.DevicePath("Windows/info.tm"), row.counterFile);
  if (row.online) {
    harness::WriteFile(device.RegistryPath(), harness::SettingsWithTargetGprs());
    dialup::UseScriptedDialup();
    dialup::Connect(u"GPRS");
  }
  host::Surface seen;
  std::vector<std::uint32_t> background;
  const int taskbarX = 116 * row.scale;
  host::scripted::At(1000, [&] {
    seen = harness::ScreenArea(RECT{taskbarX, 0, taskbarX + 30 * row.scale, 26 * row.scale});
    background = harness::ScreenColumn(taskbarX - 1, 26 * row.scale);
  });
  CloseProgramAt(2000);
  ASSERT_EQ(device.RunProgram(), 0);

  DisplayLines lines{row.upper, row.lower, row.online};
  const harness::FontWidths widths = harness::ReadFontWidths(seen, background, row.scale, lines);
  ASSERT_GE(widths.upper, 0) << "the picture is no rendering of the lines at any width";
  lines.upperWidth = widths.upper;
  lines.lowerWidth = widths.lower;
  for (const bool upper : {true, false}) {
    SCOPED_TRACE(upper ? "upper line" : "lower line");
    const std::u16string& text = upper ? row.upper : row.lower;
    const LONG width = upper ? widths.upper : widths.lower;
    const auto ownCells = harness::CharacterCells(row.scale, row.online, text, 0);
    if (ownCells.back().right - ownCells.front().left <= 30 * row.scale) {
      EXPECT_EQ(width, 0) << "a text that fits keeps the face's own width";
    }
    EXPECT_LE(harness::InkWidthAlone(row.scale, row.online, text, width), 30 * row.scale)
        << "no ink is cut at the edges";
    EXPECT_GE(harness::FewestChangedByADigit(seen, background, row.scale, lines, upper),
              3 * row.scale)
        << "a digit could pass for another";
  }
}

// 13.68m is 14008 KB, 137.01m 140298 KB, 1370.10m 1402982 KB.
INSTANTIATE_TEST_SUITE_P(
    Figures, CondensedText,
    testing::Values(CondensedCase{"13.68m over 137.01m at scale 1", 1, false,
                                  "10000 4008 100000 40298 0 0 8627", u"13.68m", u"137.0m"},
                    CondensedCase{"1370.10m over 0.98m at scale 1", 1, false,
                                  "1000000 402982 1000 0 0 0 8627", u"1370m", u"0.98m"},
                    CondensedCase{"13.68m over 137.01m at scale 2", 2, false,
                                  "10000 4008 100000 40298 0 0 8627", u"13.68m", u"137.0m"},
                    CondensedCase{"1370.10m over 0.98m at scale 2", 2, false,
                                  "1000000 402982 1000 0 0 0 8627", u"1370m", u"0.98m"},
                    CondensedCase{"1370.10m in bold at scale 1", 1, true,
                                  "1000000 402982 1000 0 0 0 8627", u"0k", u"1370m"}),
    tests::RowName{});

// Figures of 100 MB and more do not fit the display with two decimals, not
// even condensed as far as a digit stays readable (5 × scale pixels a
// character): they drop their decimals, cut off and never rounded up,
// until they fit. Each digit then reads on its own: a figure one digit off
// changes pixels in that digit's cell and in no other. The figure is the
// month, the offline lower line; the variants are made while the program
// runs, one for each digit of the text.
struct LegibleCase {
  const char* name;
  int scale;
  DWORD monthKb;
  std::u16string text;
  friend void PrintTo(const LegibleCase& row, std::ostream* out) { *out << row.name; }
};

struct Variant {
  DWORD kilobytes = 0;
  std::u16string text;
};

// The figure with the digit at `position` one higher, or one lower for a 9:
// a whole megabyte digit moves by its place's kilobytes, a tenth by 103 KB
// (0.1 MB is 102.4 KB), a hundredth by 10 KB.
Variant OneDigitOff(DWORD kilobytes, const std::u16string& text, std::size_t position) {
  const std::size_t point = text.find(u'.');
  const std::size_t wholeDigits = point == std::u16string::npos ? text.size() - 1 : point;
  DWORD step = 10;
  if (position < wholeDigits) {
    step = 1024;
    for (std::size_t place = position + 1; place < wholeDigits; ++place) step *= 10;
  } else if (position == point + 1) {
    step = 103;
  }
  const bool down = text[position] == u'9';
  Variant variant{down ? kilobytes - step : kilobytes + step, text};
  variant.text[position] = static_cast<char16_t>(text[position] + (down ? -1 : 1));
  return variant;
}

bool IsDigit(char16_t character) { return character >= u'0' && character <= u'9'; }

class LegibleFigures : public testing::TestWithParam<LegibleCase> {};

TEST_P(LegibleFigures, ShowEachDigitInItsOwnCell) {
  const LegibleCase& row = GetParam();
  ScriptedDevice device({240 * row.scale, 320 * row.scale});
  harness::WriteFile(device.DevicePath("Windows/info.tm"),
                     "0 0 " + std::to_string(row.monthKb) + " 0 0 0 8627");
  std::vector<Variant> variants;
  for (std::size_t position = 0; position < row.text.size(); ++position) {
    if (IsDigit(row.text[position]))
      variants.push_back(OneDigitOff(row.monthKb, row.text, position));
  }
  const int taskbarX = 116 * row.scale;
  const RECT area{taskbarX, 0, taskbarX + 30 * row.scale, 26 * row.scale};
  host::Surface seen;
  std::vector<host::Surface> variantsSeen(variants.size());
  host::scripted::At(1000, [&] { seen = harness::ScreenArea(area); });
  for (std::size_t index = 0; index < variants.size(); ++index) {
    const std::int64_t due = 1500 + 1000 * static_cast<std::int64_t>(index);
    host::scripted::At(due, [&, index] {
      appState.traffic.monthIn = static_cast<INT>(variants[index].kilobytes);
      InvalidateRect(appState.mainWindow, nullptr, FALSE);
    });
    host::scripted::At(due + 500, [&, index] { variantsSeen[index] = harness::ScreenArea(area); });
  }
  CloseProgramAt(1500 + 1000 * static_cast<std::int64_t>(variants.size()));
  ASSERT_EQ(device.RunProgram(), 0);

  const auto background = harness::ScreenColumn(taskbarX - 1, 26 * row.scale);
  const harness::FontWidths widths =
      harness::ReadFontWidths(seen, background, row.scale, {u"0k", row.text, false});
  ASSERT_GE(widths.lower, 0) << "the display does not show the figure as its text";
  EXPECT_TRUE(widths.lower == 0 || widths.lower >= 5 * row.scale)
      << "drawn at " << widths.lower << " pixels a character";
  EXPECT_LE(harness::InkWidthAlone(row.scale, false, row.text, widths.lower), 30 * row.scale)
      << "no ink is cut at the edges";
  const auto cells = harness::CharacterCells(row.scale, false, row.text, widths.lower);
  std::size_t variant = 0;
  for (std::size_t position = 0; position < row.text.size(); ++position) {
    if (!IsDigit(row.text[position])) continue;
    const Variant& off = variants[variant];
    const host::Surface& offSeen = variantsSeen[variant++];
    SCOPED_TRACE(std::string(off.text.begin(), off.text.end()));
    const harness::FontWidths offWidths =
        harness::ReadFontWidths(offSeen, background, row.scale, {u"0k", off.text, false});
    ASSERT_EQ(offWidths.lower, widths.lower) << "the figure one digit off is shown otherwise";
    const harness::MarkedChanges changes =
        harness::MarkedChangesAround(seen, offSeen, cells[position].left, cells[position].right);
    EXPECT_GE(changes.inside, 3 * row.scale) << "the digit's own cell hardly changes";
    EXPECT_EQ(changes.outside, 0) << "the digit's ink runs into its neighbours' cells";
  }
}

// 99.99 MB is 102390 KB, 172.03 MB 176159 KB, 9999.99 MB 10239990 KB.
INSTANTIATE_TEST_SUITE_P(
    Figures, LegibleFigures,
    testing::Values(LegibleCase{"99.99 MB at scale 1", 1, 102390, u"99.99m"},
                    LegibleCase{"172.03 MB at scale 1", 1, 176159, u"172.0m"},
                    LegibleCase{"9999.99 MB at scale 1", 1, 10239990, u"9999m"},
                    LegibleCase{"99.99 MB at scale 2", 2, 102390, u"99.99m"},
                    LegibleCase{"172.03 MB at scale 2", 2, 176159, u"172.0m"},
                    LegibleCase{"9999.99 MB at scale 2", 2, 10239990, u"9999m"}),
    tests::RowName{});

// The data plan's level colours the text: amber from the first threshold,
// red at 100%, each with a dark edge under its strokes, white otherwise and
// without a plan. A quota of 1 MB (1024 KB) is reached by Month:all, the
// offline lower line: 75% at 768 KB. The strokes stand out by at least
// 3:1, white's on the light top of the taskbar included.
struct ColourCase {
  const char* name;
  int scale;
  std::string registryValues;
  int monthKb;
  COLORREF colour;
  bool edged;
  std::u16string lower;
  friend void PrintTo(const ColourCase& row, std::ostream* out) { *out << row.name; }
};

class PlanColours : public testing::TestWithParam<ColourCase> {};

TEST_P(PlanColours, ShowTheLevelReadably) {
  const ColourCase& row = GetParam();
  ScriptedDevice device({240 * row.scale, 320 * row.scale});
  harness::WriteFile(device.RegistryPath(),
                     "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\n" + row.registryValues);
  harness::WriteFile(device.DevicePath("Windows/info.tm"),
                     "0 0 " + std::to_string(row.monthKb) + " 0 0 0 8627");
  const int taskbarX = 116 * row.scale;
  const DisplayLines lines{u"0k", row.lower, false, 0, 0, row.colour, row.edged};
  Comparison display;
  host::scripted::At(1000, [&] { display = CompareDisplay(taskbarX, row.scale, lines); });
  CloseProgramAt(2000);
  ASSERT_EQ(device.RunProgram(), 0);
  EXPECT_EQ(display.seen.pixels, display.expected.pixels);
  EXPECT_GE(harness::WeakestStrokeContrast(display.seen, row.colour, row.scale), 3.0);
  const auto background = harness::ScreenColumn(taskbarX - 1, 26 * row.scale);
  for (const bool upper : {true, false}) {
    EXPECT_GE(harness::FewestChangedByADigit(display.seen, background, row.scale, lines, upper),
              3 * row.scale)
        << (upper ? "upper" : "lower") << " line: a digit could pass for another";
  }
}

const std::string kQuotaOfOneMegabyte = "\"quota\"=dword:00000001\n";
constexpr COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kAmber = RGB(0xFF, 0xC0, 0x00);
constexpr COLORREF kRed = RGB(0xFF, 0x40, 0x40);

INSTANTIATE_TEST_SUITE_P(
    Levels, PlanColours,
    testing::Values(
        ColourCase{"no plan", 1, "", 1024, kWhite, false, u"1.00m"},
        ColourCase{"below the first threshold", 1, kQuotaOfOneMegabyte, 767, kWhite, false,
                   u"767k"},
        ColourCase{"at the first threshold", 1, kQuotaOfOneMegabyte, 768, kAmber, true, u"768k"},
        ColourCase{"at the first threshold, scale 2", 2, kQuotaOfOneMegabyte, 768, kAmber, true,
                   u"768k"},
        ColourCase{"between the thresholds", 1, kQuotaOfOneMegabyte, 922, kAmber, true, u"922k"},
        ColourCase{"used up", 1, kQuotaOfOneMegabyte, 1024, kRed, true, u"1.00m"},
        ColourCase{"used up, scale 2", 2, kQuotaOfOneMegabyte, 1024, kRed, true, u"1.00m"},
        ColourCase{"no plan, scale 2", 2, "", 1024, kWhite, false, u"1.00m"}),
    tests::RowName{});

}  // namespace
