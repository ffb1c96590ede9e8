// The data plan's page as a user meets it on the scripted device: opened by
// the context menu's Data plan and by Ctrl+P, its fields typed into by taps
// and keys, and checked in what it shows and what it keeps (the registry
// file, the plan file, the counter file), in both languages and on the
// three shapes of screen.
#include "planpage/plan_page.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "host/dialogs/message_boxes.h"
#include "host/events/scripted.h"
#include "host/menus/open_menus.h"
#include "platform/control_messages.h"
#include "platform/gdi.h"
#include "platform/windows.h"
#include "tests/support/case_names.h"
#include "tests/support/menu_taps.h"
#include "tests/support/program_harness.h"
#include "tests/support/screen_text.h"
#include "tests/support/settings_dialog_driver.h"
#include "tests/support/test_dialog.h"

namespace {

using harness::ScriptedDevice;

constexpr std::int64_t kOpenAt = 1000;
constexpr char kSettingsKey[] = "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\n";

// Today is 27 December 2008 (stamp 8627): the day counters hold 600 KB in
// and 200 KB out, the month's 5000 and 1000. The history has three days of
// the month before today, one of them before the 5th.
constexpr char kCounterFile[] = "600 200 5000 1000 90000 9000 8627";
constexpr char kHistory[] =
    "wenlox-history 1\n"
    "2008-12-04 1000 100\n"
    "2008-12-10 300 100\n"
    "2008-12-20 700 200\n";

void PrepareDevice(const ScriptedDevice& device, const std::string& registryValues) {
  harness::WriteFile(device.DevicePath("Windows/info.tm"), kCounterFile);
  harness::WriteFile(device.DevicePath("Windows/history.txt"), kHistory);
  harness::WriteFile(device.RegistryPath(), std::string(kSettingsKey) + registryValues);
}

std::string PlanFile(const ScriptedDevice& device) {
  return harness::ReadFile(device.DevicePath("Windows/plan.txt"));
}

HWND Page() { return FindWindowW(u"Dialog", nullptr); }
HWND PageItem(int id) { return GetDlgItem(Page(), id); }

std::u16string TextOf(HWND window) {
  char16_t text[64] = {};
  GetWindowTextW(window, text, 64);
  return text;
}

std::u16string ItemText(int id) { return TextOf(PageItem(id)); }

RECT ScreenRectOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

void PressControlP() { host::scripted::PressKey('P', true); }

void TapItem(int id) { harness::Tap(harness::CentreOf(PageItem(id))); }

void PressKeys(const std::vector<UINT>& keys) {
  for (const UINT key : keys) host::scripted::PressKey(key);
}

// A tap on the field, and once it has the focus its text typed anew: End,
// Backspace over all of it, then the digits.
void Retype(int id, const std::string& digits) {
  TapItem(id);
  host::scripted::After(50, [digits] {
    PressKeys({VK_END});
    for (int unit = 0; unit < 8; ++unit) host::scripted::PressKey(VK_BACK);
    for (const char digit : digits) host::scripted::PressKey(static_cast<UINT>(digit));
  });
}

// A hold on the display opens the menu; its Data plan item opens the page.
void OpenByTheMenuAt(std::int64_t timeMs, const std::u16string& item = u"Data plan") {
  const POINT display{126, 8};
  host::scripted::At(timeMs, [display] { host::scripted::StylusDown(display.x, display.y); });
  host::scripted::At(timeMs + 1000, [display] { host::scripted::StylusUp(display.x, display.y); });
  harness::TapMenuItemAt(timeMs + 1500, item);
}

// What the page shows of the plan in force.
struct PageValues {
  std::u16string caption;
  std::u16string cycleDay;
  std::u16string quota;
  LRESULT incomingOnly = -1;
  std::u16string firstWarning;
  std::u16string secondWarning;
  std::u16string used;
};

PageValues ValuesShown() {
  return PageValues{TextOf(Page()),
                    ItemText(kCycleDayList),
                    ItemText(kQuotaField),
                    SendMessageW(PageItem(kIncomingOnlyBox), BM_GETCHECK, 0, 0),
                    ItemText(kFirstWarnField),
                    ItemText(kSecondWarnField),
                    ItemText(kUsedField)};
}

struct OpeningCase {
  const char* name;
  std::function<void()> open;
  friend void PrintTo(const OpeningCase& row, std::ostream* out) { *out << row.name; }
};

class PageOpening : public testing::TestWithParam<OpeningCase> {};

// The plan of the registry: the 20th, 1000 MB of incoming traffic, warnings
// at 60% and 80%. The cycle from the 20th has used 700 + 600 KB incoming,
// which is 1 MB.
TEST_P(PageOpening, ShowsThePlanInForce) {
  ScriptedDevice device;
  PrepareDevice(device,
                "\"cycleday\"=dword:00000014\n\"quota\"=dword:000003e8\n\"quotain\"=dword:1\n"
                "\"warn1\"=dword:0000003c\n\"warn2\"=dword:00000050\n");
  PageValues values;
  GetParam().open();
  host::scripted::At(kOpenAt + 2500, [&] { values = ValuesShown(); });
  harness::CloseProgramAt(kOpenAt + 3000);
  EXPECT_EQ(device.RunProgram(), 0);
  EXPECT_EQ(values.caption, u"Data plan");
  EXPECT_EQ(values.cycleDay, u"20");
  EXPECT_EQ(values.quota, u"1000");
  EXPECT_EQ(values.incomingOnly, static_cast<LRESULT>(BST_CHECKED));
  EXPECT_EQ(values.firstWarning, u"60");
  EXPECT_EQ(values.secondWarning, u"80");
  EXPECT_EQ(values.used, u"1");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PageOpening,
    testing::Values(OpeningCase{"the menu's Data plan", [] { OpenByTheMenuAt(kOpenAt); }},
                    OpeningCase{"Ctrl+P", [] { host::scripted::At(kOpenAt, PressControlP); }}),
    tests::RowName{});

// Typed with the stylus and taken by OK: the registry holds the values and
// the plan file, written at once, the cycle from the 5th counted again from
// the history (the 10th and the 20th) and today's counters; only the
// incoming part is used. The counter file stays as it was.
TEST(PlanPage, OkWritesTheRegistryAndThePlanFileAtOnce) {
  ScriptedDevice device;
  PrepareDevice(device, "");
  std::string planAfterOk;
  host::scripted::At(kOpenAt, PressControlP);
  host::scripted::At(kOpenAt + 500, [] { harness::ChooseComboItem(PageItem(kCycleDayList), 5); });
  host::scripted::At(kOpenAt + 1000, [] { Retype(kQuotaField, "512"); });
  host::scripted::At(kOpenAt + 1500, [] { TapItem(kIncomingOnlyBox); });
  host::scripted::At(kOpenAt + 2000, [] { Retype(kFirstWarnField, "60"); });
  host::scripted::At(kOpenAt + 2500, [] { TapItem(kPlanOkButton); });
  host::scripted::At(kOpenAt + 3000, [&] { planAfterOk = PlanFile(device); });
  harness::CloseProgramAt(kOpenAt + 3500);
  EXPECT_EQ(device.RunProgram(), 0);
  EXPECT_EQ(harness::SettingsDword(device, u"cycleday"), 5u);
  EXPECT_EQ(harness::SettingsDword(device, u"quota"), 512u);
  EXPECT_EQ(harness::SettingsDword(device, u"quotain"), 1u);
  EXPECT_EQ(harness::SettingsDword(device, u"warn1"), 60u);
  EXPECT_EQ(harness::SettingsDword(device, u"warn2"), 90u);
  const std::vector<std::string> lines = harness::Lines(planAfterOk);
  ASSERT_GE(lines.size(), 13u) << planAfterOk;
  EXPECT_EQ(lines[0], "wenlox-plan 1");
  EXPECT_EQ(lines[1], "cycleday 5");
  EXPECT_EQ(lines[2], "cycle 2008-12-05 2009-01-04");
  EXPECT_EQ(lines[3], "counted 1600 500");
  EXPECT_EQ(lines[10], "quota 524288 1");
  EXPECT_EQ(lines[11], "used 1600");
  EXPECT_EQ(harness::ReadFile(device.DevicePath("Windows/info.tm")), kCounterFile);
}

// The same with the keys alone: Tab from field to field, Space for the
// box, the edit keys in the fields, Down in the list, Enter for OK.
TEST(PlanPage, TheKeysAloneFillItAndEnterTakesIt) {
  ScriptedDevice device;
  PrepareDevice(device, "");
  host::scripted::At(kOpenAt, PressControlP);
  // Each line goes to the window that has the focus when it is typed.
  const std::vector<std::vector<UINT>> lines = {
      {VK_DOWN, VK_DOWN, VK_DOWN, VK_TAB},                        // the list has the focus first
      {VK_BACK, '2', '0', '4', '8', VK_HOME, VK_DELETE, VK_TAB},  // 0 becomes 048
      {VK_SPACE, VK_SPACE, VK_TAB},                               // checked and back
      {VK_LEFT, VK_BACK, '6', VK_DELETE, '0', VK_TAB},            // 75 becomes 60
      {VK_END, VK_BACK, VK_BACK, '9', '5', VK_RETURN},            // 90 becomes 95
  };
  for (std::size_t line = 0; line < lines.size(); ++line) {
    host::scripted::At(kOpenAt + 500 + 100 * static_cast<std::int64_t>(line),
                       [keys = lines[line]] { PressKeys(keys); });
  }
  harness::CloseProgramAt(kOpenAt + 1500);
  EXPECT_EQ(device.RunProgram(), 0);
  EXPECT_EQ(harness::SettingsDword(device, u"cycleday"), 3u);
  EXPECT_EQ(harness::SettingsDword(device, u"quota"), 48u);
  EXPECT_EQ(harness::SettingsDword(device, u"quotain"), 0u);
  EXPECT_EQ(harness::SettingsDword(device, u"warn1"), 60u);
  EXPECT_EQ(harness::SettingsDword(device, u"warn2"), 95u);
}

// Beyond their ranges the values are brought back to the nearest end, as
// the registry's are.
TEST(PlanPage, ValuesBeyondTheirRangesAreBroughtToTheirEnds) {
  ScriptedDevice device;
  PrepareDevice(device, "");
  host::scripted::At(kOpenAt, PressControlP);
  host::scripted::At(kOpenAt + 500, [] { Retype(kQuotaField, "9999999"); });
  host::scripted::At(kOpenAt + 1000, [] { Retype(kFirstWarnField, "999"); });
  host::scripted::At(kOpenAt + 1500, [] { Retype(kSecondWarnField, ""); });
  host::scripted::At(kOpenAt + 2000, harness::TapDoneButton);
  harness::CloseProgramAt(kOpenAt + 2500);
  EXPECT_EQ(device.RunProgram(), 0);
  EXPECT_EQ(harness::SettingsDword(device, u"quota"), 4194303u);
  EXPECT_EQ(harness::SettingsDword(device, u"warn1"), 100u);
  EXPECT_EQ(harness::SettingsDword(device, u"warn2"), 0u) << "an empty field is 0";
}

struct EndingCase {
  const char* name;
  std::function<void()> end;
  bool taken;
  friend void PrintTo(const EndingCase& row, std::ostream* out) { *out << row.name; }
};

class PageEnding : public testing::TestWithParam<EndingCase> {};

// OK, the taskbar's "ok" and Enter take what was typed; Escape and a close
// request discard it: the registry, the plan file and the plan in memory
// stay as they were.
TEST_P(PageEnding, TakesOrDiscardsWhatWasTyped) {
  ScriptedDevice device;
  PrepareDevice(device, "");
  bool closed = false;
  host::scripted::At(kOpenAt, PressControlP);
  host::scripted::At(kOpenAt + 500, [] { Retype(kQuotaField, "300"); });
  host::scripted::At(kOpenAt + 1000, GetParam().end);
  host::scripted::At(kOpenAt + 1500, [&] { closed = Page() == HWND{}; });
  harness::CloseProgramAt(kOpenAt + 2000);
  EXPECT_EQ(device.RunProgram(), 0);
  EXPECT_TRUE(closed);
  if (GetParam().taken) {
    EXPECT_EQ(harness::SettingsDword(device, u"quota"), 300u);
    EXPECT_EQ(appState.settings.quotaMb, 300u);
    EXPECT_NE(PlanFile(device), "");
    return;
  }
  EXPECT_EQ(harness::SettingsDword(device, u"quota"), std::nullopt);
  EXPECT_EQ(appState.settings.quotaMb, 0u);
  EXPECT_EQ(PlanFile(device), "");
}

INSTANTIATE_TEST_SUITE_P(
    Endings, PageEnding,
    testing::Values(EndingCase{"OK", [] { TapItem(kPlanOkButton); }, true},
                    EndingCase{"the taskbar's ok", harness::TapDoneButton, true},
                    EndingCase{"Enter", [] { host::scripted::PressKey(VK_RETURN); }, true},
                    EndingCase{"Escape", [] { host::scripted::PressKey(VK_ESCAPE); }, false},
                    EndingCase{"a close request", [] { PostMessageW(Page(), WM_CLOSE, 0, 0); },
                               false}),
    tests::RowName{});

// A new start day while a plan is in force rebuilds the cycle from the
// daily history: from the 20th, the 20th and today.
TEST(PlanPage, ANewStartDayRebuildsTheCycleFromTheHistory) {
  ScriptedDevice device;
  PrepareDevice(device, "\"quota\"=dword:000003e8\n");
  host::scripted::At(kOpenAt, PressControlP);
  host::scripted::At(kOpenAt + 500, [] {
    PressKeys(std::vector<UINT>(20, VK_DOWN));
    host::scripted::PressKey(VK_RETURN);
  });
  harness::CloseProgramAt(kOpenAt + 1000);
  EXPECT_EQ(device.RunProgram(), 0);
  EXPECT_EQ(harness::SettingsDword(device, u"cycleday"), 20u);
  const std::vector<std::string> lines = harness::Lines(PlanFile(device));
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[1], "cycleday 20");
  EXPECT_EQ(lines[2], "cycle 2008-12-20 2009-01-19");
  EXPECT_EQ(lines[3], "counted 1300 400");
}

// Set makes the figure typed what the cycle used at once, as a correction
// beside the counters; Escape afterwards keeps it, and the counter file is
// untouched.
TEST(PlanPage, SetCorrectsWhatTheCycleUsedAtOnce) {
  ScriptedDevice device;
  PrepareDevice(device, "\"cycleday\"=dword:00000014\n\"quota\"=dword:000003e8\n");
  std::string planAfterSet;
  std::u16string shownAfterSet;
  host::scripted::At(kOpenAt, PressControlP);
  host::scripted::At(kOpenAt + 500, [] { Retype(kUsedField, "700"); });
  host::scripted::At(kOpenAt + 1000, [] { TapItem(kSetUsedButton); });
  host::scripted::At(kOpenAt + 1500, [&] {
    planAfterSet = PlanFile(device);
    shownAfterSet = ItemText(kUsedField);
    host::scripted::PressKey(VK_ESCAPE);
  });
  harness::CloseProgramAt(kOpenAt + 2000);
  EXPECT_EQ(device.RunProgram(), 0);
  const std::vector<std::string> lines = harness::Lines(planAfterSet);
  ASSERT_GE(lines.size(), 11u) << planAfterSet;
  EXPECT_EQ(lines[3], "counted 1300 400") << "the counters as they counted";
  EXPECT_EQ(lines[4], "adjustment 715100");
  EXPECT_EQ(lines[11], "used 716800");
  EXPECT_EQ(shownAfterSet, u"700");
  EXPECT_EQ(PlanFile(device), planAfterSet);
  EXPECT_EQ(harness::ReadFile(device.DevicePath("Windows/info.tm")), kCounterFile);
}

// Reset cycle asks first; Yes begins the cycle's counting again at once,
// No changes nothing.
TEST(PlanPage, ResetCycleAsksAndYesBeginsTheCycleAgain) {
  for (const int answer : {IDYES, IDNO}) {
    SCOPED_TRACE(answer);
    ScriptedDevice device;
    PrepareDevice(device, "\"cycleday\"=dword:00000014\n\"quota\"=dword:000003e8\n");
    host::AnswerMessageBoxesWith(answer);
    std::string planBefore;
    std::string planAfter;
    std::u16string shownAfter;
    host::scripted::At(kOpenAt, PressControlP);
    host::scripted::At(kOpenAt + 500, [&] {
      planBefore = PlanFile(device);
      TapItem(kResetCycleButton);
    });
    host::scripted::At(kOpenAt + 1000, [&] {
      planAfter = PlanFile(device);
      shownAfter = ItemText(kUsedField);
    });
    harness::CloseProgramAt(kOpenAt + 1500);
    EXPECT_EQ(device.RunProgram(), 0);
    ASSERT_EQ(host::MessageBoxesShown().size(), 1u);
    EXPECT_EQ(host::MessageBoxesShown()[0].text, u"Reset the cycle's counters to 0?");
    EXPECT_EQ(host::MessageBoxesShown()[0].caption, u" Wenlox");
    if (answer == IDNO) {
      EXPECT_EQ(planAfter, planBefore);
      EXPECT_EQ(shownAfter, u"1");
      continue;
    }
    const std::vector<std::string> lines = harness::Lines(planAfter);
    ASSERT_GE(lines.size(), 11u) << planAfter;
    EXPECT_EQ(lines[2], "cycle 2008-12-20 2009-01-19");
    EXPECT_EQ(lines[3], "counted 0 0");
    EXPECT_EQ(lines[11], "used 0");
    EXPECT_EQ(shownAfter, u"0");
  }
}

// Without a plan in force there is no cycle to correct or reset: Set, its
// field and Reset cycle are grey and take no tap.
TEST(PlanPage, WithoutAPlanSetAndResetAreGreyAndTakeNothing) {
  ScriptedDevice device;
  PrepareDevice(device, "");
  bool greySet = false;
  bool greyReset = false;
  host::scripted::At(kOpenAt, PressControlP);
  host::scripted::At(kOpenAt + 500, [&] {
    const auto font = static_cast<HFONT>(SendMessageW(Page(), WM_GETFONT, 0, 0));
    const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    greySet =
        harness::FindLineOnScreen(ScreenRectOf(PageItem(kSetUsedButton)), u"Set", font, grey, face)
            .has_value();
    greyReset = harness::FindLineOnScreen(ScreenRectOf(PageItem(kResetCycleButton)), u"Reset cycle",
                                          font, grey, face)
                    .has_value();
    TapItem(kSetUsedButton);
  });
  host::scripted::At(kOpenAt + 1000, [] { TapItem(kResetCycleButton); });
  harness::CloseProgramAt(kOpenAt + 1500);
  host::AnswerMessageBoxesWith(IDYES);
  EXPECT_EQ(device.RunProgram(), 0);
  EXPECT_TRUE(greySet);
  EXPECT_TRUE(greyReset);
  EXPECT_TRUE(host::MessageBoxesShown().empty()) << "no question";
  EXPECT_EQ(PlanFile(device), "");
  EXPECT_EQ(appState.plan.adjustmentKb, 0);
}

// In Russian: the menu's item, the caption, every label, the list's first
// item and the question.
TEST(PlanPage, InRussianEveryTextIsRussian) {
  ScriptedDevice device;
  PrepareDevice(device, "\"lang\"=dword:00000001\n\"cycleday\"=dword:00000014\n");
  std::vector<std::u16string> texts;
  std::u16string firstDay;
  host::AnswerMessageBoxesWith(IDNO);
  OpenByTheMenuAt(kOpenAt, u"Тарифный план");
  host::scripted::At(kOpenAt + 2500, [&] {
    texts.push_back(TextOf(Page()));
    for (const int id : {kCycleDayLabel, kQuotaLabel, kIncomingOnlyBox, kWarnLabel, kUsedLabel,
                         kSetUsedButton, kResetCycleButton, kPlanOkButton}) {
      texts.push_back(ItemText(id));
    }
    char16_t item[32] = {};
    SendMessageW(PageItem(kCycleDayList), CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(item));
    firstDay = item;
    TapItem(kResetCycleButton);
  });
  harness::CloseProgramAt(kOpenAt + 3000);
  EXPECT_EQ(device.RunProgram(), 0);
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"Тарифный план", u"Начало цикла", u"Лимит, MB",
                                                u"Только входящий", u"Предупредить при, %",
                                                u"Использовано в цикле, MB", u"Задать",
                                                u"Сбросить цикл", u"OK"}));
  EXPECT_EQ(firstDay, u"Календарный месяц");
  ASSERT_EQ(host::MessageBoxesShown().size(), 1u);
  EXPECT_EQ(host::MessageBoxesShown()[0].text, u"Обнулить счётчики цикла?");
}

struct ShapeCase {
  const char* name;
  int width, height;
  const char* language;
  friend void PrintTo(const ShapeCase& row, std::ostream* out) { *out << row.name; }
};

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom && inner.right > inner.left && inner.bottom > inner.top;
}

bool Apart(const RECT& one, const RECT& other) {
  return one.right <= other.left || other.right <= one.left || one.bottom <= other.top ||
         other.bottom <= one.top;
}

constexpr int kItems[] = {kCycleDayLabel,   kCycleDayList, kQuotaLabel,     kQuotaField,
                          kIncomingOnlyBox, kWarnLabel,    kFirstWarnField, kSecondWarnField,
                          kUsedLabel,       kUsedField,    kSetUsedButton,  kResetCycleButton,
                          kPlanOkButton};

// Every label, the box, the buttons and the list's field show their texts
// whole on one line of their items (the focus is on OK, so that the list's
// field is not lit).
std::vector<std::u16string> TextsNotShownWhole() {
  const auto font = static_cast<HFONT>(SendMessageW(Page(), WM_GETFONT, 0, 0));
  std::vector<std::u16string> missing;
  const auto look = [&](int id, COLORREF colour, COLORREF background) {
    const std::u16string text = ItemText(id);
    if (!harness::FindLineOnScreen(ScreenRectOf(PageItem(id)), text, font, colour, background)) {
      missing.push_back(text);
    }
  };
  const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
  for (const int id : {kCycleDayLabel, kQuotaLabel, kIncomingOnlyBox, kWarnLabel, kUsedLabel}) {
    look(id, ink, GetSysColor(COLOR_WINDOW));
  }
  for (const int id : {kSetUsedButton, kResetCycleButton, kPlanOkButton}) {
    look(id, ink, GetSysColor(COLOR_BTNFACE));
  }
  look(kCycleDayList, ink, GetSysColor(COLOR_WINDOW));
  return missing;
}

class ScreenShape : public testing::TestWithParam<ShapeCase> {};

// The page fills the screen between the taskbar and the menu bar; every
// item lies inside it, apart from the others, and every text reads whole,
// the longest of the list's too ("Calendar month").
TEST_P(ScreenShape, EveryItemLiesInsideThePageApartAndReadsWhole) {
  const ShapeCase& shape = GetParam();
  ScriptedDevice device({shape.width, shape.height});
  PrepareDevice(device, std::string("\"quota\"=dword:000003e8\n") + shape.language);
  RECT page{};
  std::vector<RECT> items;
  std::vector<std::u16string> notWhole{u"(not looked at)"};
  host::scripted::At(kOpenAt, PressControlP);
  host::scripted::At(kOpenAt + 400, [] { SetFocus(PageItem(kPlanOkButton)); });
  host::scripted::At(kOpenAt + 500, [&] {
    page = ScreenRectOf(Page());
    for (const int id : kItems) items.push_back(ScreenRectOf(PageItem(id)));
    notWhole = TextsNotShownWhole();
  });
  harness::CloseProgramAt(kOpenAt + 1000);
  EXPECT_EQ(device.RunProgram(), 0);
  const int bar = 26 * (shape.width > 320 ? 2 : 1);
  EXPECT_EQ(page.top, bar);
  EXPECT_EQ(page.bottom, shape.height - bar);
  EXPECT_EQ(page.right - page.left, shape.width);
  ASSERT_EQ(items.size(), std::size(kItems));
  for (std::size_t index = 0; index < items.size(); ++index) {
    SCOPED_TRACE(kItems[index]);
    EXPECT_TRUE(Inside(items[index], page));
    for (std::size_t other = index + 1; other < items.size(); ++other) {
      EXPECT_TRUE(Apart(items[index], items[other])) << "and " << kItems[other];
    }
  }
  EXPECT_EQ(notWhole, std::vector<std::u16string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ScreenShape,
    testing::Values(ShapeCase{"portrait 240x320", 240, 320, ""},
                    ShapeCase{"portrait 240x320 in Russian", 240, 320, "\"lang\"=dword:1\n"},
                    ShapeCase{"portrait 480x640", 480, 640, ""},
                    ShapeCase{"portrait 480x640 in Russian", 480, 640, "\"lang\"=dword:1\n"},
                    ShapeCase{"landscape 320x240", 320, 240, ""},
                    ShapeCase{"landscape 320x240 in Russian", 320, 240, "\"lang\"=dword:1\n"}),
    tests::RowName{});

}  // namespace
