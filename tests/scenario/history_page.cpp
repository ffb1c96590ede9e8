// The history page as a user meets it on the scripted device: opened by
// the context menu's History and by Ctrl+H, read off the composed screen
// (the bars' heights and places, the texts in the page's font), a day
// selected by a tap on its bar and by Left and Right, in both languages,
// on the three shapes of screen, and closed by "ok", Enter and Escape.
#include "historypage/history_page.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "historypage/page_drawing.h"
#include "host/dialup/script.h"
#include "host/events/scripted.h"
#include "host/menus/open_menus.h"
#include "host/shell/shell_records.h"
#include "platform/gdi.h"
#include "platform/ras.h"
#include "platform/windows.h"
#include "tests/support/case_names.h"
#include "tests/support/display_picture.h"
#include "tests/support/menu_taps.h"
#include "tests/support/program_harness.h"
#include "tests/support/screen_text.h"
#include "tests/support/settings_dialog_driver.h"
#include "tests/support/test_dialog.h"

namespace {

using harness::ScriptedDevice;
namespace dialup = host::dialup_script;

constexpr std::int64_t kOpenAt = 1000;

// Today is 10 February 2009 (stamp 9110): the day counters hold 600 KB in
// and 200 KB out, the month's 5000 and 1000.
constexpr SYSTEMTIME kToday{2009, 2, 2, 10, 9, 0, 0, 0};
constexpr char kCounterFile[] = "600 200 5000 1000 90000 9000 9110";
const harness::DeviceOptions kOnToday{240, 320, kToday};

// The 30 days are 12 January to 10 February. 5 January lies before them;
// 21 January had no traffic; the other days of the page have no line. The
// largest day is 20 January, 900 KB. Of the six months, September and
// November 2008 have no line.
constexpr char kHistory[] =
    "wenlox-history 1\n"
    "2008-10 20000 4000\n"
    "2008-12 10000 2000\n"
    "2009-01-05 5000 5000\n"
    "2009-01-12 100 0\n"
    "2009-01-20 700 200\n"
    "2009-01-21 0 0\n"
    "2009-01 40000 8000\n"
    "2009-02-01 300 100\n"
    "2009-02-09 250 250\n";

struct DayFigures {
  int index;  // of the 30 days, 0 the oldest, 29 today
  DWORD in;
  DWORD out;
};

// The days with a bar, in order.
const std::vector<DayFigures> kBars = {
    {0, 100, 0}, {8, 700, 200}, {20, 300, 100}, {28, 250, 250}, {29, 600, 200}};
constexpr DWORD kLargestDay = 900;

std::uint32_t PixelOf(COLORREF colour) {
  return ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}

void PrepareDevice(const ScriptedDevice& device, const std::string& registryValues = "") {
  harness::WriteFile(device.DevicePath("Windows/info.tm"), kCounterFile);
  harness::WriteFile(device.DevicePath("Windows/history.txt"), kHistory);
  harness::WriteFile(device.RegistryPath(), harness::SettingsWithTargetGprs(registryValues));
  dialup::UseScriptedDialup();
}

HWND Page() { return FindWindowW(u"Dialog", nullptr); }
HWND PageItem(int id) { return GetDlgItem(Page(), id); }

RECT ScreenRectOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

HFONT PageFont() { return static_cast<HFONT>(SendMessageW(Page(), WM_GETFONT, 0, 0)); }

bool ShowsLine(int item, const std::u16string& text, COLORREF colour = RGB(0, 0, 0)) {
  return harness::FindLineOnScreen(ScreenRectOf(PageItem(item)), text, PageFont(), colour)
      .has_value();
}

void PressControlH() { host::scripted::PressKey('H', true); }

// A hold on the display opens the menu; its History item opens the page.
void OpenByTheMenuAt(std::int64_t timeMs, std::vector<std::u16string>* items,
                     const std::u16string& history = u"History") {
  const POINT display{126, 8};
  host::scripted::At(timeMs, [display] { host::scripted::StylusDown(display.x, display.y); });
  host::scripted::At(timeMs + 1000, [display, items] {
    host::scripted::StylusUp(display.x, display.y);
    const auto levels = host::OpenMenuLevels();
    if (levels.empty()) return;
    for (const host::OpenMenuItem& item : levels.front().items) {
      items->push_back(item.separator ? u"-" : item.text);
    }
  });
  harness::TapMenuItemAt(timeMs + 1500, history);
}

// A bar as the screen shows it, in the chart's own coordinates: where its
// middle is, and how many pixels high its two parts are.
struct Bar {
  int middle = 0;
  int incoming = 0;
  int outgoing = 0;
};

struct ChartPicture {
  std::vector<Bar> bars;
  int axis = -1;  // the row on which the bars stand
};

// The bars stand on the lowest row of the chart that has a bar's colour;
// a column's bar is what lies above it, incoming first, then outgoing.
ChartPicture BarsOnScreen() {
  const host::Surface chart = harness::ScreenArea(ScreenRectOf(PageItem(kDaysChart)));
  const std::uint32_t incoming = PixelOf(kIncomingColour);
  const std::uint32_t outgoing = PixelOf(kOutgoingColour);
  ChartPicture picture;
  for (int y = 0; y < chart.height; ++y) {
    for (int x = 0; x < chart.width; ++x) {
      if (chart.At(x, y) == incoming || chart.At(x, y) == outgoing) picture.axis = y;
    }
  }
  int first = -1;
  for (int x = 0; x <= chart.width; ++x) {
    Bar column;
    int y = picture.axis;
    for (; x < chart.width && y >= 0 && chart.At(x, y) == incoming; --y) ++column.incoming;
    for (; x < chart.width && y >= 0 && chart.At(x, y) == outgoing; --y) ++column.outgoing;
    const bool part = column.incoming + column.outgoing > 0;
    if (part && first < 0) {
      first = x;
      picture.bars.push_back(column);
    }
    if (part) picture.bars.back().middle = (first + x) / 2;
    if (!part) first = -1;
  }
  return picture;
}

int Expected(DWORD figure, int span) {
  return static_cast<int>(std::lround(static_cast<double>(figure) * span / kLargestDay));
}

// Each bar's two parts in proportion to the largest day, and each at the
// place of its day: a day the history lacks, and a day of no traffic, have
// none.
void ExpectBarsOfTheFixture(const ChartPicture& picture) {
  ASSERT_EQ(picture.bars.size(), kBars.size());
  const Bar& largest = picture.bars[1];
  const int span = largest.incoming + largest.outgoing;
  EXPECT_GT(span, 20);
  const double pitch = (picture.bars.back().middle - picture.bars.front().middle) / 29.0;
  for (std::size_t index = 0; index < kBars.size(); ++index) {
    const Bar& bar = picture.bars[index];
    const DayFigures& day = kBars[index];
    SCOPED_TRACE(testing::Message() << "the bar of day " << day.index);
    EXPECT_NEAR(bar.incoming, Expected(day.in, span), 1);
    EXPECT_NEAR(bar.incoming + bar.outgoing, Expected(day.in + day.out, span), 1);
    EXPECT_NEAR((bar.middle - picture.bars.front().middle) / pitch, day.index, 0.2);
  }
}

TEST(HistoryPage, TheMenusHistoryOpensItWithTheDaysAsBarsInProportion) {
  ScriptedDevice device(kOnToday);
  PrepareDevice(device);
  std::vector<std::u16string> items;
  OpenByTheMenuAt(kOpenAt, &items);
  ChartPicture picture;
  bool scaleShown = false;
  std::vector<bool> datesShown;
  host::scripted::At(kOpenAt + 2500, [&] {
    picture = BarsOnScreen();
    scaleShown = ShowsLine(kDaysChart, u"900k");
    for (const char16_t* date : {u"13.01", u"20.01", u"27.01", u"03.02", u"10.02"}) {
      datesShown.push_back(ShowsLine(kDaysChart, date));
    }
  });
  harness::CloseProgramAt(kOpenAt + 3000);
  EXPECT_EQ(device.RunProgram(), 0);
  EXPECT_EQ(items, (std::vector<std::u16string>{u"Connect", u"-", u"Settings", u"History",
                                                u"Data plan", u"Exit"}));
  ExpectBarsOfTheFixture(picture);
  EXPECT_TRUE(scaleShown) << "the largest day's figure";
  EXPECT_EQ(datesShown, std::vector<bool>(5, true)) << "every seventh day back from today";
}

// Online, today's figures are the day counters and the running session's
// part that they do not hold yet (3 KB in, 1 KB out), as the display's Day
// counters show them.
TEST(HistoryPage, ControlHOpensItOnTodayWithTheCountersAndTheSessionsPart) {
  ScriptedDevice device(kOnToday);
  PrepareDevice(device);
  dialup::Connect(u"GPRS", RASCS_Connected, 1024, 3 * 1024);
  bool todayShown = false;
  bool captionIsHistory = false;
  host::scripted::At(11000, PressControlH);
  host::scripted::At(12000, [&] {
    todayShown = ShowsLine(kSelectedDayLine, u"10.02 today:  in 603k  out 201k");
    char16_t caption[32] = {};
    GetWindowTextW(Page(), caption, 32);
    captionIsHistory = std::u16string(caption) == u"History";
  });
  harness::CloseProgramAt(13000);
  EXPECT_EQ(device.RunProgram(), 0);
  EXPECT_TRUE(captionIsHistory);
  EXPECT_TRUE(todayShown);
}

struct SelectionCase {
  const char* name;
  std::function<void()> select;
  std::u16string line;
  friend void PrintTo(const SelectionCase& row, std::ostream* out) { *out << row.name; }
};

void PressKeys(std::initializer_list<UINT> keys) {
  for (UINT key : keys) host::scripted::PressKey(key);
}

// A tap a little above the axis in the middle of the bar of kBars[index].
void TapBar(std::size_t index) {
  const ChartPicture picture = BarsOnScreen();
  ASSERT_GT(picture.bars.size(), index);
  const RECT chart = ScreenRectOf(PageItem(kDaysChart));
  harness::Tap(POINT{chart.left + picture.bars[index].middle, chart.top + picture.axis - 2});
}

class DaySelection : public testing::TestWithParam<SelectionCase> {};

TEST_P(DaySelection, ShowsTheDaysDateAndFigures) {
  ScriptedDevice device(kOnToday);
  PrepareDevice(device);
  bool shown = false;
  host::scripted::At(kOpenAt, PressControlH);
  host::scripted::At(kOpenAt + 500, GetParam().select);
  host::scripted::At(kOpenAt + 1000, [&] { shown = ShowsLine(kSelectedDayLine, GetParam().line); });
  harness::CloseProgramAt(kOpenAt + 2000);
  EXPECT_EQ(device.RunProgram(), 0);
  EXPECT_TRUE(shown) << "the line reads \""
                     << std::string(GetParam().line.begin(), GetParam().line.end()) << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DaySelection,
    testing::Values(SelectionCase{"a tap on a bar", [] { TapBar(1); },
                                  u"20.01:  in 700k  out 200k"},
                    SelectionCase{"Left from today", [] { PressKeys({VK_LEFT}); },
                                  u"09.02:  in 250k  out 250k"},
                    SelectionCase{"Left to a day the history lacks",
                                  [] {
                                    PressKeys({VK_LEFT, VK_LEFT});
                                  },
                                  u"08.02:  no data"},
                    SelectionCase{"a tap, then Right to a day of no traffic",
                                  [] {
                                    TapBar(1);
                                    PressKeys({VK_RIGHT});
                                  },
                                  u"21.01:  in 0k  out 0k"},
                    SelectionCase{"Right stops at today",
                                  [] {
                                    PressKeys({VK_LEFT, VK_RIGHT, VK_RIGHT});
                                  },
                                  u"10.02 today:  in 600k  out 200k"},
                    SelectionCase{"a tap on the oldest bar, then Left stops there",
                                  [] {
                                    TapBar(0);
                                    PressKeys({VK_LEFT});
                                  },
                                  u"12.01:  in 100k  out 0k"}),
    tests::RowName{});

// The months' totals, oldest first, the current one from the counters;
// a month the history lacks reads "no data", in grey.
TEST(HistoryPage, TheMonthsShowTheirTotals) {
  ScriptedDevice device(kOnToday);
  PrepareDevice(device);
  std::vector<bool> shown;
  host::scripted::At(kOpenAt, PressControlH);
  host::scripted::At(kOpenAt + 500, [&] {
    for (const char16_t* text : {u"09.2008", u"10.2008", u"23.44m", u"11.2008", u"12.2008",
                                 u"11.72m", u"01.2009", u"46.88m", u"02.2009", u"5.86m"}) {
      shown.push_back(ShowsLine(kMonthsTable, text));
    }
    shown.push_back(ShowsLine(kMonthsTable, u"no data", GetSysColor(COLOR_GRAYTEXT)));
  });
  harness::CloseProgramAt(kOpenAt + 1000);
  EXPECT_EQ(device.RunProgram(), 0);
  EXPECT_EQ(shown, std::vector<bool>(11, true));
}

TEST(HistoryPage, InRussianEveryTextIsRussian) {
  ScriptedDevice device(kOnToday);
  PrepareDevice(device, "\"lang\"=dword:00000001\n");
  std::u16string caption;
  std::vector<bool> shown;
  std::vector<std::u16string> items;
  OpenByTheMenuAt(kOpenAt, &items, u"История");
  host::scripted::At(kOpenAt + 2500, [&] {
    char16_t text[32] = {};
    GetWindowTextW(Page(), text, 32);
    caption = text;
    shown.push_back(ShowsLine(kDaysHeading, u"Последние 30 дней"));
    shown.push_back(ShowsLine(kMonthsHeading, u"Месяцы"));
    shown.push_back(ShowsLine(kSelectedDayLine, u"10.02 сегодня:  вх. 600k  исх. 200k"));
    shown.push_back(ShowsLine(kDaysChart, u"вх."));
    shown.push_back(ShowsLine(kDaysChart, u"исх."));
    shown.push_back(ShowsLine(kMonthsTable, u"нет данных", GetSysColor(COLOR_GRAYTEXT)));
    host::scripted::PressKey(VK_LEFT);
    host::scripted::PressKey(VK_LEFT);
  });
  host::scripted::At(kOpenAt + 3000,
                     [&] { shown.push_back(ShowsLine(kSelectedDayLine, u"08.02:  нет данных")); });
  harness::CloseProgramAt(kOpenAt + 3500);
  EXPECT_EQ(device.RunProgram(), 0);
  EXPECT_EQ(items, (std::vector<std::u16string>{u"Соединить", u"-", u"Настройки", u"История",
                                                u"Тарифный план", u"Выход"}));
  EXPECT_EQ(caption, u"История");
  EXPECT_EQ(shown, std::vector<bool>(7, true));
}

struct ShapeCase {
  const char* name;
  int width, height;
  bool monthsBeside;
  friend void PrintTo(const ShapeCase& row, std::ostream* out) { *out << row.name; }
};

// Where the page's parts are, in screen pixels.
struct PageParts {
  RECT page{};
  RECT chart{};
  RECT months{};
  RECT line{};
  ChartPicture bars;
  std::vector<bool> texts;
  bool displayOnTop = false;
};

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom && inner.right > inner.left && inner.bottom > inner.top;
}

bool Apart(const RECT& one, const RECT& other) {
  return one.right <= other.left || other.right <= one.left || one.bottom <= other.top ||
         other.bottom <= one.top;
}

PageParts OpenAndLook(int scale) {
  PageParts parts;
  parts.page = ScreenRectOf(Page());
  parts.chart = ScreenRectOf(PageItem(kDaysChart));
  parts.months = ScreenRectOf(PageItem(kMonthsTable));
  parts.line = ScreenRectOf(PageItem(kSelectedDayLine));
  parts.bars = BarsOnScreen();
  parts.texts = {ShowsLine(kDaysHeading, u"Last 30 days"), ShowsLine(kMonthsHeading, u"Months"),
                 ShowsLine(kSelectedDayLine, u"10.02 today:  in 600k  out 200k"),
                 ShowsLine(kDaysChart, u"900k"), ShowsLine(kMonthsTable, u"46.88m")};
  const int taskbarX = appState.settings.taskbarX;
  const harness::DisplayLines lines{u"800k", u"5.86m", false};
  const auto background = harness::ScreenColumn(taskbarX - 1, 26 * scale);
  const host::Surface seen =
      harness::ScreenArea(RECT{taskbarX, 0, taskbarX + 30 * scale, 26 * scale});
  parts.displayOnTop = seen.pixels == harness::ExpectedDisplay(background, scale, lines).pixels;
  return parts;
}

class ScreenShape : public testing::TestWithParam<ShapeCase> {};

// The page fills the screen between the taskbar, where the display stays
// on top, and the menu bar; its parts lie inside it and apart, the months
// below the days or beside them; the bars and the texts read as at 240x320.
TEST_P(ScreenShape, PaintsEveryPartInItsPlace) {
  const ShapeCase& shape = GetParam();
  ScriptedDevice device({shape.width, shape.height, kToday});
  PrepareDevice(device);
  const int scale = shape.width > 320 ? 2 : 1;
  PageParts parts;
  host::scripted::At(kOpenAt, PressControlH);
  host::scripted::At(kOpenAt + 500, [&] { parts = OpenAndLook(scale); });
  harness::CloseProgramAt(kOpenAt + 1000);
  EXPECT_EQ(device.RunProgram(), 0);
  const int bar = 26 * scale;
  EXPECT_EQ(parts.page.top, bar);
  EXPECT_EQ(parts.page.bottom, shape.height - bar);
  EXPECT_EQ(parts.page.right - parts.page.left, shape.width);
  for (const RECT& part : {parts.chart, parts.months, parts.line}) {
    EXPECT_TRUE(Inside(part, parts.page));
  }
  EXPECT_TRUE(Apart(parts.chart, parts.months));
  EXPECT_TRUE(Apart(parts.chart, parts.line));
  EXPECT_TRUE(Apart(parts.months, parts.line));
  if (shape.monthsBeside) {
    EXPECT_GE(parts.months.left, parts.chart.right);
  } else {
    EXPECT_GE(parts.months.top, parts.line.bottom);
  }
  ExpectBarsOfTheFixture(parts.bars);
  EXPECT_EQ(parts.texts, std::vector<bool>(5, true));
  EXPECT_TRUE(parts.displayOnTop);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShape,
                         testing::Values(ShapeCase{"portrait 240x320", 240, 320, false},
                                         ShapeCase{"portrait 480x640", 480, 640, false},
                                         ShapeCase{"landscape 320x240", 320, 240, true}),
                         tests::RowName{});

// At scale 2 the page is the page at scale 1 twice the size.
TEST(HistoryPage, AtScaleTwoEveryPartIsTwiceTheSize) {
  std::vector<RECT> parts[2];
  for (int scale : {1, 2}) {
    ScriptedDevice device({240 * scale, 320 * scale, kToday});
    PrepareDevice(device);
    host::scripted::At(kOpenAt, PressControlH);
    host::scripted::At(kOpenAt + 500, [&] {
      for (int item : {kDaysHeading, kDaysChart, kSelectedDayLine, kMonthsHeading, kMonthsTable}) {
        parts[scale - 1].push_back(ScreenRectOf(PageItem(item)));
      }
    });
    harness::CloseProgramAt(kOpenAt + 1000);
    EXPECT_EQ(device.RunProgram(), 0);
  }
  ASSERT_EQ(parts[0].size(), parts[1].size());
  for (std::size_t index = 0; index < parts[0].size(); ++index) {
    SCOPED_TRACE(index);
    EXPECT_NEAR(parts[1][index].left, 2 * parts[0][index].left, 2);
    EXPECT_NEAR(parts[1][index].top, 2 * parts[0][index].top, 4);
    EXPECT_NEAR(parts[1][index].right, 2 * parts[0][index].right, 2);
    EXPECT_NEAR(parts[1][index].bottom, 2 * parts[0][index].bottom, 4);
  }
}

struct EndingCase {
  const char* name;
  std::function<void()> end;
  friend void PrintTo(const EndingCase& row, std::ostream* out) { *out << row.name; }
};

class PageEnding : public testing::TestWithParam<EndingCase> {};

// Each ending closes the page and the program runs on; the page opens
// again as before.
TEST_P(PageEnding, ClosesThePageAndItOpensAgain) {
  ScriptedDevice device(kOnToday);
  PrepareDevice(device);
  bool open = false;
  bool closed = false;
  bool openAgain = false;
  host::scripted::At(kOpenAt, PressControlH);
  host::scripted::At(kOpenAt + 500, [&] { open = Page() != HWND{}; });
  host::scripted::At(kOpenAt + 1000, GetParam().end);
  host::scripted::At(kOpenAt + 1500, [&] { closed = Page() == HWND{}; });
  host::scripted::At(kOpenAt + 2000, PressControlH);
  host::scripted::At(kOpenAt + 2500,
                     [&] { openAgain = BarsOnScreen().bars.size() == kBars.size(); });
  harness::CloseProgramAt(kOpenAt + 3000);
  EXPECT_EQ(device.RunProgram(), 0);
  EXPECT_TRUE(open);
  EXPECT_TRUE(closed);
  EXPECT_TRUE(openAgain);
  EXPECT_EQ(host::scripted::Now(), kOpenAt + 3000) << "the program ran on to its close";
}

INSTANTIATE_TEST_SUITE_P(
    Endings, PageEnding,
    testing::Values(EndingCase{"the taskbar's ok", harness::TapDoneButton},
                    EndingCase{"Escape", [] { host::scripted::PressKey(VK_ESCAPE); }},
                    EndingCase{"Enter", [] { host::scripted::PressKey(VK_RETURN); }},
                    EndingCase{"a close request", [] { PostMessageW(Page(), WM_CLOSE, 0, 0); }}),
    tests::RowName{});

}  // namespace
