// Taps and holds on the display and on the tray icon in the running program:
// a tap shows the statistics bubble, a tap-and-hold shows the shell's ring
// and then the context menu below the display (or at the tray's fixed
// point), whose items speak the current language and do their commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_state.h"
#include "host/dialup/script.h"
#include "host/drawing/screen.h"
#include "host/events/scripted.h"
#include "host/menus/open_menus.h"
#include "host/shell/shell_records.h"
#include "host/system/processes.h"
#include "host/windowing/input.h"
#include "platform/shell_services.h"
#include "platform/windows.h"
#include "settings/settings_dialog.h"
#include "tests/support/bubble_picture.h"
#include "tests/support/case_names.h"
#include "tests/support/menu_taps.h"
#include "tests/support/planner_setting.h"
#include "tests/support/program_harness.h"
#include "tests/support/settings_dialog_driver.h"

namespace {

namespace script = host::dialup_script;
using harness::DeviceOptions;
using harness::ScriptedDevice;
using host::input::kHoldMs;

using harness::CloseProgramAt;
using harness::ProgramBubble;

// The stylus down at `point` at `timeMs` and up `heldMs` later.
void PressAt(std::int64_t timeMs, POINT point, std::int64_t heldMs) {
  // The point is captured by copy because the events run later, during RunProgram, when this
  // function has long returned. The length decides what the press means: the tests use 50 to 200
  // ms for a tap and 1000 ms or more for a hold.
  host::scripted::At(timeMs, [point] { host::scripted::StylusDown(point.x, point.y); });
  host::scripted::At(timeMs + heldMs, [point] { host::scripted::StylusUp(point.x, point.y); });
}

// The open menu's items as they read, "-" for the separator.
std::vector<std::u16string> OpenMenuTexts() {
  std::vector<std::u16string> texts;
  // Reads the first open level alone, so the items of a submenu would not appear. With no menu
  // open the list is empty, which differs from that of an open menu.
  const auto levels = host::OpenMenuLevels();
  if (levels.empty()) return texts;
  for (const host::OpenMenuItem& item : levels.front().items) {
    texts.push_back(item.separator ? u"-" : item.text);
  }
  return texts;
}

// The defaults read as "no menu", so a sample that never ran fails a test that expects an open
// one.
struct MenuSeen {
  bool open = false;
  RECT rect{};
  std::vector<std::u16string> items;
};

// Queues the reading and returns at once: `seen` is filled while the program runs, so it must
// outlive RunProgram and may be read only after it.
void SampleMenuAt(std::int64_t timeMs, MenuSeen* seen) {
  host::scripted::At(timeMs, [seen] {
    const auto levels = host::OpenMenuLevels();
    seen->open = !levels.empty();
    // With no level open, front() would have nothing to refer to, so the rectangle then keeps its
    // zeros.
    if (seen->open) seen->rect = levels.front().rect;
    seen->items = OpenMenuTexts();
  });
}

// A point 10 pixels right of x = 116, where the menu is expected to be asked for, and 8 down, both
// times the scale: (126, 8) at scale 1, (252, 16) at scale 2.
POINT DisplayPoint(int scale) { return POINT{(116 + 10) * scale, 8 * scale}; }

// Shared ground for the plain tests here and for the three parameterized fixtures derived from it.
// The device is built before the constructor's body sets up the processes and the dial-up. A test
// then writes its registry, queues its events and calls RunProgram, and checks the results after
// that returns.
class TapHandling : public testing::Test {
 protected:
  explicit TapHandling(const DeviceOptions& options = {}) : device_(options) {
    host::SetScriptedProcesses({u"Wenlox2.exe"});  // this copy alone
    script::UseScriptedDialup();
  }
  // Call this before RunProgram, so that the program finds the file when it starts. `values` are
  // raw registry lines joined to settings that already name GPRS as the target; an empty string
  // adds none.
  void UseRegistry(const std::string& values) {
    harness::WriteFile(device_.RegistryPath(), harness::SettingsWithTargetGprs(values));
  }
  ScriptedDevice device_;
};

TEST_F(TapHandling, ATapOnTheDisplayShowsTheBubbleWhenTheStylusComesUp) {
  UseRegistry("");
  std::vector<bool> shown;
  // Down at 1000 and up at 1200, so the sample at 1100 falls while the stylus is down and the one
  // at 1300 after it has come up.
  PressAt(1000, DisplayPoint(1), 200);
  host::scripted::At(1100, [&] { shown.push_back(ProgramBubble() != nullptr); });
  std::string text;
  host::scripted::At(1300, [&] {
    shown.push_back(ProgramBubble() != nullptr);
    // Without a bubble the text stays empty, and the comparison below fails instead of the test
    // reading through a null pointer.
    if (ProgramBubble()) text = harness::BubbleText(*ProgramBubble());
  });
  CloseProgramAt(2000);
  EXPECT_EQ(device_.RunProgram(), 0);
  EXPECT_EQ(shown, (std::vector<bool>{false, true}));
  // Just the first line is compared, as this test writes no counter file for the figures below it.
  // Had there been no line break, find gives npos and substr the whole text.
  EXPECT_EQ(text.substr(0, text.find('\n')), "*Info offline - *  [Hide]");
}

TEST_F(TapHandling, AHoldShowsTheRingAndThenTheMenuInsteadOfTheBubble) {
  UseRegistry("");
  const host::Surface before = host::ComposeScreen();
  // Held from 1000 to 3000, well past kHoldMs, so that the menu can be caught open before the
  // lift.
  PressAt(1000, DisplayPoint(1), 2000);
  int ringPixels = 0;
  host::scripted::At(1300, [&] {
    const host::Surface screen = host::ComposeScreen();
    // Each comparison adds 0 or 1, so the sum is the number of pixels of exactly this colour
    // anywhere on the screen.
    for (std::size_t i = 0; i < screen.pixels.size(); ++i)
      ringPixels += screen.pixels[i] == 0xE02020;
  });
  MenuSeen beforeHold, afterHold;
  // The two samples stand 10 ms either side of the threshold, which pins the moment of opening to
  // within 20 ms.
  SampleMenuAt(1000 + kHoldMs - 10, &beforeHold);
  SampleMenuAt(1000 + kHoldMs + 10, &afterHold);
  // Starts true, the failing value, so a sample that never ran cannot pass for a missing bubble.
  bool bubbleAfterLift = true;
  host::scripted::At(3500, [&] { bubbleAfterLift = ProgramBubble() != nullptr; });
  harness::TapMenuItemAt(4000, u"Exit");
  // A fallback in case Exit does nothing: the program would then end at 9000, and the check of the
  // clock at the end of the test would fail.
  CloseProgramAt(9000);
  EXPECT_EQ(device_.RunProgram(), 0);
  EXPECT_GT(ringPixels, 0) << "the ring grows round the press";
  EXPECT_FALSE(beforeHold.open);
  EXPECT_TRUE(afterHold.open) << "opened while the stylus is still down";
  EXPECT_EQ(afterHold.items, (std::vector<std::u16string>{u"Connect", u"-", u"Settings", u"History",
                                                          u"Data plan", u"Exit"}));
  EXPECT_FALSE(bubbleAfterLift) << "a hold shows no bubble, not even when it is lifted";
  EXPECT_LT(host::scripted::Now(), 9000) << "Exit ended the program";
}

// `left` and `top` are the point before the menu is moved to fit the screen; the test works out
// the final place from the menu's own size.
struct PlacementCase {
  const char* name;
  int screenWidth, screenHeight;
  bool onTrayIcon;
  LONG left, top;  // where the menu is asked for
  friend void PrintTo(const PlacementCase& row, std::ostream* out) { *out << row.name; }
};

class MenuPlacement : public TapHandling, public testing::WithParamInterface<PlacementCase> {
 protected:
  // GetParam is static, so it can be used here although the WithParamInterface base is constructed
  // after TapHandling.
  MenuPlacement() : TapHandling(DeviceOptions{GetParam().screenWidth, GetParam().screenHeight}) {}
};

// The menu keeps inside the screen: where the point is too far right for
// it, its right edge stands at the screen's, and where it is too low, its
// bottom edge at the screen's.
TEST_P(MenuPlacement, TheMenuStandsBelowTheDisplayOrAtTheTraysPoint) {
  const PlacementCase& row = GetParam();
  UseRegistry("");
  // The icon's place is asked for at 500, with the program already running, and the press is
  // queued from inside that event for 1000. It lasts until 2000, so the sample at 1800 comes while
  // the stylus is still down.
  host::scripted::At(500, [&] {
    const POINT press = row.onTrayIcon ? POINT{(host::TrayIconPlaces().at(0).left + 2),
                                               (host::TrayIconPlaces().at(0).top + 2)}
                                       : DisplayPoint(row.screenWidth > 320 ? 2 : 1);
    PressAt(1000, press, 1000);
  });
  MenuSeen menu;
  SampleMenuAt(1800, &menu);
  CloseProgramAt(3000);
  EXPECT_EQ(device_.RunProgram(), 0);
  ASSERT_TRUE(menu.open);
  const LONG width = menu.rect.right - menu.rect.left;
  const LONG height = menu.rect.bottom - menu.rect.top;
  // On a screen 240 wide, a menu asked for at 200 has 40 pixels to its right; a wider one is
  // expected at 240 less its width. The height works the same way.
  EXPECT_EQ(menu.rect.left, std::min(row.left, row.screenWidth - width));
  EXPECT_EQ(menu.rect.top, std::min(row.top, row.screenHeight - height));
}

// Scale 2 doubles the scale 1 points: (116, 29) becomes (232, 58), and (200, 243) becomes (400,
// 486).
INSTANTIATE_TEST_SUITE_P(
    Screens, MenuPlacement,
    testing::Values(PlacementCase{"display at scale 1", 240, 320, false, 116, 26 + 3},
                    PlacementCase{"display at scale 2", 480, 640, false, 232, 52 + 6},
                    PlacementCase{"tray icon at scale 1", 240, 320, true, 200, 243},
                    PlacementCase{"tray icon at scale 2", 480, 640, true, 400, 486},
                    // Wide enough for the menu at the tray's point itself.
                    PlacementCase{"tray icon on a square screen", 320, 320, true, 200, 243},
                    // Tall enough for the menu below the tray's point itself.
                    PlacementCase{"tray icon on a tall screen", 240, 400, true, 200, 243}),
    tests::RowName{});

TEST_F(TapHandling, EveryTrayMessageThatIsNoHoldPostsTheBubbleAgain) {
  UseRegistry("");
  // A tap on the icon brings two messages, down and up: one bubble stays.
  host::scripted::At(500, [] {
    const RECT icon = host::TrayIconPlaces().at(0);
    PressAt(1000, POINT{icon.left + 2, icon.top + 2}, 100);
  });
  std::vector<std::size_t> bubbles;
  // This first entry is the count of all notifications, so a second bubble from the up message
  // would show as 2. The later entries are just 1 or 0 for the program's own bubble.
  host::scripted::At(1500, [&] { bubbles.push_back(host::Notifications().size()); });
  // Whatever stylus event a message reports, with the stylus up.
  std::int64_t at = 2000;
  for (const LPARAM event : {LPARAM{WM_LBUTTONDOWN}, LPARAM{WM_LBUTTONUP}, LPARAM{WM_MOUSEMOVE},
                             LPARAM{0}, LPARAM{0x12345}}) {
    host::scripted::At(at, [event] {
      // The bubble of the round before is taken down first, so one found 100 ms later must come
      // from this message.
      CloseBubble();
      PostMessageW(appState.mainWindow, kTrayMessage, kTrayIconId, event);
    });
    host::scripted::At(at + 100, [&] { bubbles.push_back(ProgramBubble() != nullptr ? 1 : 0); });
    at += 1000;
  }
  // Five rounds of 1000 ms from 2000 leave `at` at 7000, after the last sample at 6100.
  CloseProgramAt(at);
  EXPECT_EQ(device_.RunProgram(), 0);
  EXPECT_EQ(bubbles, (std::vector<std::size_t>{1, 1, 1, 1, 1, 1}));
}

// `items` lists the whole menu in order, with "-" for the separator, as OpenMenuTexts gives it.
struct ItemsCase {
  const char* name;
  std::string registryValues;
  bool online;
  std::vector<std::u16string> items;
  friend void PrintTo(const ItemsCase& row, std::ostream* out) { *out << row.name; }
};

class MenuItems : public TapHandling, public testing::WithParamInterface<ItemsCase> {};

TEST_P(MenuItems, SpeakTheLanguageAndFollowTheConnection) {
  UseRegistry(GetParam().registryValues);
  // The link is up before the program starts, so the menu at 1800 is that of a program that has
  // been online from the beginning.
  if (GetParam().online) script::Connect(u"GPRS");
  PressAt(1000, DisplayPoint(1), 1000);
  MenuSeen menu;
  SampleMenuAt(1800, &menu);
  CloseProgramAt(3000);
  EXPECT_EQ(device_.RunProgram(), 0);
  EXPECT_EQ(menu.items, GetParam().items);
}

// Going online changes the first item alone; the language changes the words of all of them and
// leaves the order as it is.
INSTANTIATE_TEST_SUITE_P(
    States, MenuItems,
    testing::Values(
        ItemsCase{"English offline",
                  "",
                  false,
                  {u"Connect", u"-", u"Settings", u"History", u"Data plan", u"Exit"}},
        ItemsCase{"English online",
                  "",
                  true,
                  {u"Disconnect", u"-", u"Settings", u"History", u"Data plan", u"Exit"}},
        ItemsCase{"Russian offline",
                  "\"lang\"=dword:00000001\n",
                  false,
                  {u"Соединить", u"-", u"Настройки", u"История", u"Тарифный план", u"Выход"}},
        ItemsCase{"Russian online",
                  "\"lang\"=dword:00000001\n",
                  true,
                  {u"Отсоединить", u"-", u"Настройки", u"История", u"Тарифный план", u"Выход"}},
        ItemsCase{"language 2 is Russian",
                  "\"lang\"=dword:00000002\n",
                  false,
                  {u"Соединить", u"-", u"Настройки", u"История", u"Тарифный план", u"Выход"}}),
    tests::RowName{});

enum class Route { BubbleButton, MenuItem };

// `label` is the text to tap, so it has to match both the connection's state and English, the
// language these cases run in.
struct ToggleCase {
  const char* name;
  Route route;
  bool online;
  const char16_t* label;
  friend void PrintTo(const ToggleCase& row, std::ostream* out) { *out << row.name; }
};

class Toggle : public TapHandling, public testing::WithParamInterface<ToggleCase> {};

// A tap and the bubble's second button, or a hold and the menu's first
// item: offline the planner is asked for the Internet, online the target
// is hung up; the bubble and the menu are gone either way.
TEST_P(Toggle, TheConnectionFromTheBubbleOrTheMenu) {
  const ToggleCase& row = GetParam();
  UseRegistry("");
  // The planner's Internet entry and the dial-up entry carry the same name, GPRS, which is also
  // the target in the settings and the name of the link made when online.
  harness::SetPlannerInternetEntry(u"GPRS");
  script::AddEntry(u"GPRS");
  const HRASCONN link = row.online ? script::Connect(u"GPRS") : HRASCONN{};
  // The same point serves both routes: 100 ms brings up the bubble, 1000 ms the menu. Either is up
  // well before the label is tapped at 2500.
  if (row.route == Route::BubbleButton) {
    PressAt(1000, DisplayPoint(1), 100);
    harness::TapBubbleButtonAt(2500, row.label);
  } else {
    PressAt(1000, DisplayPoint(1), 1000);
    harness::TapMenuItemAt(2500, row.label);
  }
  bool bubbleOrMenu = true;
  host::scripted::At(
      2800, [&] { bubbleOrMenu = ProgramBubble() != nullptr || !host::OpenMenuLevels().empty(); });
  CloseProgramAt(3000);
  EXPECT_EQ(device_.RunProgram(), 0);
  EXPECT_FALSE(bubbleOrMenu);
  // Checking both counts in each case also catches a wrong action: offline one connection is asked
  // for and nothing hung up, online none is asked for and exactly this link is hung up.
  EXPECT_EQ(script::EstablishCalls(), row.online ? 0 : 1);
  EXPECT_EQ(script::HungUp(), row.online ? std::vector<HRASCONN>{link} : std::vector<HRASCONN>{});
}

INSTANTIATE_TEST_SUITE_P(
    Routes, Toggle,
    testing::Values(ToggleCase{"the bubble's Connect", Route::BubbleButton, false, u"Connect"},
                    ToggleCase{"the bubble's Disconnect", Route::BubbleButton, true, u"Disconnect"},
                    ToggleCase{"the menu's Connect", Route::MenuItem, false, u"Connect"},
                    ToggleCase{"the menu's Disconnect", Route::MenuItem, true, u"Disconnect"}),
    tests::RowName{});

// The menu that the hold loaded is destroyed once it closes: no menu is
// left of it.
TEST_F(TapHandling, ATapOutsideTheMenuClosesItAndDoesNothingElse) {
  UseRegistry("");
  PressAt(1000, DisplayPoint(1), 1000);
  std::size_t menusWhileOpen = 0;
  host::scripted::At(2000, [&] { menusWhileOpen = host::LiveMenuCount(); });
  // x = 10 lies far left of 116, where the menu is asked for, and y = 200 far below the display,
  // so the tap meets neither.
  PressAt(2500, POINT{10, 200}, 50);
  bool menuOpen = true;
  std::size_t menusAfter = 1;
  host::scripted::At(2700, [&] {
    menuOpen = !host::OpenMenuLevels().empty();
    menusAfter = host::LiveMenuCount();
  });
  CloseProgramAt(3000);
  EXPECT_EQ(device_.RunProgram(), 0);
  EXPECT_FALSE(menuOpen);
  // Shows that the count really rose with the menu, without which the zero afterwards would prove
  // nothing.
  EXPECT_GT(menusWhileOpen, 0u);
  EXPECT_EQ(menusAfter, 0u);
  EXPECT_EQ(script::EstablishCalls(), 0);
  // The clock stands at the queued close, so the tap did not reach Exit.
  EXPECT_EQ(host::scripted::Now(), 3000) << "the program ran on";
}

// The menu's Settings opens the dialog; Russian chosen there and
// confirmed, the next hold's menu speaks Russian.
TEST_F(TapHandling, AfterTheSettingsOkTheMenuSpeaksTheNewLanguage) {
  UseRegistry("");
  MenuSeen before, after;
  PressAt(1000, DisplayPoint(1), 1000);
  SampleMenuAt(1800, &before);
  harness::TapMenuItemAt(2500, u"Settings");
  bool dialogOpen = false;
  host::scripted::At(3000, [&] {
    dialogOpen = harness::SettingsDialog() != HWND{};
    // Index 1 of the list is the choice that the last check expects to give Russian, the same
    // number as `lang` has in the Russian cases above.
    harness::ChooseListItem(kLanguageList, 1);
  });
  host::scripted::At(4000, [] { harness::TapItem(kOkButton); });
  bool dialogClosed = false;
  host::scripted::At(4500, [&] { dialogClosed = harness::SettingsDialog() == HWND{}; });
  // The second hold starts a full second after OK and after the check that the dialog has gone, so
  // it meets the plain display.
  PressAt(5000, DisplayPoint(1), 1000);
  SampleMenuAt(5800, &after);
  CloseProgramAt(7000);
  EXPECT_EQ(device_.RunProgram(), 0);
  EXPECT_EQ(before.items, (std::vector<std::u16string>{u"Connect", u"-", u"Settings", u"History",
                                                       u"Data plan", u"Exit"}));
  EXPECT_TRUE(dialogOpen);
  EXPECT_TRUE(dialogClosed);
  EXPECT_EQ(after.items, (std::vector<std::u16string>{u"Соединить", u"-", u"Настройки", u"История",
                                                      u"Тарифный план", u"Выход"}));
}

}  // namespace
