// The settings dialog as a user meets it on the scripted device: opened by
// Ctrl+A, driven by taps and keys on the composed screen, and checked in
// what it shows and what it keeps (the registry file, the counter file).
#include "settings/settings_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/commands.h"
#include "host/dialogs/message_boxes.h"
#include "host/dialup/script.h"
#include "host/events/scripted.h"
#include "host/menus/open_menus.h"
#include "host/shell/shell_records.h"
#include "platform/control_messages.h"
#include "platform/dialogs.h"
#include "tests/support/case_names.h"
#include "tests/support/display_picture.h"
#include "tests/support/host_locale.h"
#include "tests/support/menu_taps.h"
#include "tests/support/message_box_screen.h"
#include "tests/support/program_harness.h"
#include "tests/support/settings_dialog_driver.h"
#include "tests/support/test_dialog.h"
#include "ui/display_geometry.h"

namespace {

using harness::CloseProgramAt;
using harness::ScriptedDevice;
namespace dialup = host::dialup_script;

constexpr std::int64_t kOpenAt = 1000;
constexpr char kSettingsKey[] = "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\n";

std::string RegistryWithTarget(const std::u16string& target) {
  std::string hex;
  for (char16_t unit : target) {
    char bytes[16];
    std::snprintf(bytes, sizeof bytes, "%02x,%02x,", unit & 0xFF, unit >> 8);
    hex += bytes;
  }
  return "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\n\"connection\"=hex:" + hex + "00,00\n";
}

std::u16string ItemText(int id) {
  char16_t text[64] = {};
  GetWindowTextW(harness::SettingsItem(id), text, 64);
  return text;
}

struct PreselectionCase {
  const char* name;
  std::u16string target;
  std::vector<std::u16string> entries;
  std::u16string shown;  // in the target list's field
  std::u16string kept;   // the target after OK
  friend void PrintTo(const PreselectionCase& row, std::ostream* out) { *out << row.name; }
};

class TargetPreselection : public testing::TestWithParam<PreselectionCase> {};

TEST_P(TargetPreselection, TheListShowsTheLastEntryThatBeginsWithTheTargetAndOkKeepsIt) {
  const PreselectionCase& row = GetParam();
  ScriptedDevice device;
  harness::WriteFile(device.RegistryPath(), RegistryWithTarget(row.target));
  dialup::UseScriptedDialup();
  for (const std::u16string& entry : row.entries) dialup::AddEntry(entry);
  std::u16string shown = u"(not open)";
  host::scripted::At(kOpenAt, harness::PressControlA);
  host::scripted::At(kOpenAt + 1000, [&] { shown = ItemText(kTargetList); });
  host::scripted::At(kOpenAt + 2000, [] { harness::TapItem(kOkButton); });
  CloseProgramAt(kOpenAt + 3000);
  EXPECT_EQ(device.RunProgram(), 0);
  EXPECT_EQ(shown, row.shown);
  EXPECT_EQ(harness::SettingsTarget(device), row.kept);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TargetPreselection,
    testing::Values(
        PreselectionCase{"empty target selects the last", u"", {u"GPRS", u"CSD"}, u"CSD", u"CSD"},
        PreselectionCase{
            "the last match stays", u"GPRS", {u"GPRS", u"GPRS 2"}, u"GPRS 2", u"GPRS 2"},
        PreselectionCase{
            "a target is a beginning", u"Inter", {u"Internet"}, u"Internet", u"Internet"},
        PreselectionCase{"sharing the first letters is no match", u"Inet", {u"Internet"}, u"", u""},
        PreselectionCase{
            "a shorter entry is no match", u"GPRS 2", {u"GPRS 2", u"GPRS"}, u"GPRS 2", u"GPRS 2"},
        PreselectionCase{"no match selects nothing", u"Modem", {u"GPRS", u"CSD"}, u"", u""},
        PreselectionCase{"an empty phonebook", u"GPRS", {}, u"", u""}),
    tests::RowName{});

// The display at its place on the screen and as it should look there.
struct DisplayComparison {
  host::Surface seen;
  host::Surface expected;
};

DisplayComparison CompareDisplay(int taskbarX, const harness::DisplayLines& lines) {
  const auto background = harness::ScreenColumn(taskbarX - 1, kDisplayHeight);
  return DisplayComparison{
      harness::ScreenArea(RECT{taskbarX, 0, taskbarX + kDisplayWidth, kDisplayHeight}),
      harness::ExpectedDisplay(background, 1, lines)};
}

// Online with GPRS, the target, which has sent and received 3 KB each by
// the second poll (10 s), when the session's figures are taken.
void GoOnline(const ScriptedDevice& device, const std::string& more = "") {
  harness::WriteFile(device.RegistryPath(), RegistryWithTarget(u"GPRS") + more);
  dialup::UseScriptedDialup();
  dialup::Connect(u"GPRS", RASCS_Connected, 3 * 1024, 3 * 1024);
}

// With the offline choices being edited, a counter from the menu changes
// the offline choice of the line only; the display, online, goes on showing
// the online choices; OK writes them all.
TEST(SettingsDialog, TheOfflineRadioThenACounterChangesTheOfflineChoiceOnly) {
  ScriptedDevice device;
  GoOnline(device);
  std::u16string upperButton;
  DisplayComparison display;
  host::scripted::At(12000, harness::PressControlA);
  host::scripted::At(13000, [] { harness::TapItem(kOfflineRadio); });
  host::scripted::At(14000, [] { harness::TapItem(kUpperCounterButton); });
  harness::TapMenuItemAt(15000, u"Month");
  harness::TapMenuItemAt(16000, u"Incoming");
  host::scripted::At(17000, [&] { upperButton = ItemText(kUpperCounterButton); });
  host::scripted::At(21000, [&] { display = CompareDisplay(116, {u"6k", u"6k", true}); });
  host::scripted::At(22000, [] { harness::TapItem(kOkButton); });
  CloseProgramAt(23000);
  EXPECT_EQ(device.RunProgram(), 0);
  EXPECT_EQ(upperButton, u"Month:incoming");
  EXPECT_EQ(display.seen.pixels, display.expected.pixels);
  EXPECT_EQ(harness::SettingsDword(device, u"tuoff"), 8006u);
  EXPECT_EQ(harness::SettingsDword(device, u"tuon"), 8002u);
  EXPECT_EQ(harness::SettingsDword(device, u"tdon"), 8005u);
  EXPECT_EQ(harness::SettingsDword(device, u"tdoff"), 8008u);
}

// Answered Yes, the reset clears the day, month and all-time counters and
// writes the file at once: online the snapshot with the session's share,
// which the display then shows, and the session's link (256) with the
// link's totals that the share covers.
TEST(SettingsDialog, AResetWhileOnlineLeavesTheSessionsShareOnTheDisplayAndInTheFile) {
  ScriptedDevice device;
  GoOnline(device, "\"tdon\"=dword:00001f4b\n");  // the lower line: Total:all
  harness::WriteFile(device.DevicePath("Windows/info.tm"), "100 200 300 400 500 600 8627");
  host::AnswerMessageBoxesWith(IDYES);
  std::string fileAfterReset;
  DisplayComparison before;
  DisplayComparison after;
  host::scripted::At(11000, [&] { before = CompareDisplay(116, {u"6k", u"1.08m", true}); });
  host::scripted::At(12000, harness::PressControlA);
  host::scripted::At(13000, [] { harness::TapItem(kResetButton); });
  host::scripted::At(
      14000, [&] { fileAfterReset = harness::ReadFile(device.DevicePath("Windows/info.tm")); });
  host::scripted::At(21000, [&] { after = CompareDisplay(116, {u"6k", u"6k", true}); });
  CloseProgramAt(22000);
  EXPECT_EQ(device.RunProgram(), 0);
  EXPECT_EQ(before.seen.pixels, before.expected.pixels);
  ASSERT_EQ(host::MessageBoxesShown().size(), 1u);
  EXPECT_EQ(host::MessageBoxesShown()[0].text, u"Clear all counters?");
  EXPECT_EQ(host::MessageBoxesShown()[0].caption, u" Wenlox");
  EXPECT_EQ(fileAfterReset, "3 3 3 3 3 3 8627 256 3072 3072");
  EXPECT_EQ(after.seen.pixels, after.expected.pixels);
}

// Offline nothing else writes the counter file before the program ends, so
// the reset writes it itself: the next start shows zeros. No keeps them.
TEST(SettingsDialog, AConfirmedResetSurvivesAnExitWhileOffline) {
  for (const int answer : {IDYES, IDNO}) {
    SCOPED_TRACE(answer);
    ScriptedDevice device;
    harness::WriteFile(device.DevicePath("Windows/info.tm"), "100 200 300 400 500 600 8627");
    host::AnswerMessageBoxesWith(answer);
    host::scripted::At(kOpenAt, harness::PressControlA);
    host::scripted::At(kOpenAt + 1000, [] { harness::TapItem(kResetButton); });
    host::scripted::At(kOpenAt + 2000, [] { host::scripted::PressKey(VK_ESCAPE); });
    CloseProgramAt(kOpenAt + 3000);
    EXPECT_EQ(device.RunProgram(), 0);
    EXPECT_EQ(harness::ReadFile(device.DevicePath("Windows/info.tm")),
              answer == IDYES ? "0 0 0 0 0 0 8627" : "100 200 300 400 500 600 8627");

    ResetAppState();
    DisplayComparison display;
    const harness::DisplayLines expected = answer == IDYES
                                               ? harness::DisplayLines{u"0k", u"0k", false}
                                               : harness::DisplayLines{u"300k", u"700k", false};
    host::scripted::At(host::scripted::Now() + 1000,
                       [&] { display = CompareDisplay(116, expected); });
    CloseProgramAt(host::scripted::Now() + 2000);
    EXPECT_EQ(device.RunProgram(), 0);
    EXPECT_EQ(display.seen.pixels, display.expected.pixels);
  }
}

// The slider's position is a screen x: dragging its thumb moves the
// display along at once, and shows it while offline hiding keeps it away;
// the next poll hides it again, and closing without OK keeps the place for
// this run only. The thumb travels 203 pixels for the 194 positions from
// 16 to 210, so a drag of 34 pixels moves the display by 33.
TEST(SettingsDialog, DraggingTheSliderMovesTheDisplayAtOnceAndShowsItWhileHidden) {
  ScriptedDevice device;
  harness::WriteFile(device.RegistryPath(), std::string(kSettingsKey) + "\"hideoff\"=dword:1\n");
  bool hiddenBefore = false;
  bool shownAfterDrag = false;
  bool hiddenAfterPoll = false;
  RECT displayAfterDrag{};
  DisplayComparison moved;
  // A hidden display has no keys: the Settings item of the tray's menu
  // opens the dialog then.
  host::scripted::At(11000, [&] {
    hiddenBefore = !IsWindowVisible(appState.mainWindow);
    PostMessageW(appState.mainWindow, WM_COMMAND, kCommandSettings, 0);
  });
  host::scripted::At(12000, [] {
    const POINT thumb{116, harness::CentreOf(harness::SettingsItem(kPositionSlider)).y};
    host::scripted::StylusDown(thumb.x, thumb.y);
    host::scripted::StylusMove(thumb.x + 20, thumb.y);
    host::scripted::StylusMove(thumb.x + 34, thumb.y);
    host::scripted::StylusUp(thumb.x + 34, thumb.y);
  });
  host::scripted::At(12500, [&] {
    shownAfterDrag = IsWindowVisible(appState.mainWindow);
    GetWindowRect(appState.mainWindow, &displayAfterDrag);
  });
  host::scripted::At(21000, [&] { hiddenAfterPoll = !IsWindowVisible(appState.mainWindow); });
  host::scripted::At(22000, [] { host::scripted::PressKey(VK_ESCAPE); });
  CloseProgramAt(23000);
  EXPECT_EQ(device.RunProgram(), 0);
  EXPECT_TRUE(hiddenBefore);
  EXPECT_TRUE(shownAfterDrag);
  EXPECT_EQ(displayAfterDrag.left, 149);
  EXPECT_EQ(displayAfterDrag.top, 0);
  EXPECT_EQ(displayAfterDrag.right - displayAfterDrag.left, 30);
  EXPECT_TRUE(hiddenAfterPoll);
  EXPECT_EQ(appState.settings.taskbarX, 149);
  EXPECT_EQ(harness::SettingsDword(device, u"xtask"), std::nullopt);
}

// Unchecking the tray box asks first: No checks it again and keeps the
// icon, Yes takes the icon away at once; checking it again brings the icon
// back without a question.
TEST(SettingsDialog, TheTrayBoxAsksBeforeTheIconGoes) {
  ScriptedDevice device;
  struct Moment {
    std::size_t icons;
    LRESULT check;
    std::size_t questions;
  };
  std::vector<Moment> moments;
  const auto note = [&] {
    moments.push_back({host::TrayIcons().size(),
                       SendMessageW(harness::SettingsItem(kTrayIconBox), BM_GETCHECK, 0, 0),
                       host::MessageBoxesShown().size()});
  };
  host::scripted::At(kOpenAt, harness::PressControlA);
  host::scripted::At(2000, [] { host::AnswerMessageBoxesWith(IDNO); });
  host::scripted::At(2100, [] { harness::TapItem(kTrayIconBox); });
  host::scripted::At(3000, note);
  host::scripted::At(3100, [] { host::AnswerMessageBoxesWith(IDYES); });
  host::scripted::At(3200, [] { harness::TapItem(kTrayIconBox); });
  host::scripted::At(4000, note);
  host::scripted::At(4100, [] { harness::TapItem(kTrayIconBox); });
  host::scripted::At(5000, note);
  CloseProgramAt(6000);
  EXPECT_EQ(device.RunProgram(), 0);
  ASSERT_EQ(moments.size(), 3u);
  EXPECT_EQ(moments[0].icons, 1u) << "No keeps the icon";
  EXPECT_EQ(moments[0].check, static_cast<LRESULT>(BST_CHECKED));
  EXPECT_EQ(moments[1].icons, 0u) << "Yes takes it away";
  EXPECT_EQ(moments[1].check, static_cast<LRESULT>(BST_UNCHECKED));
  EXPECT_EQ(moments[2].icons, 1u) << "checking brings it back";
  EXPECT_EQ(moments[2].questions, 2u) << "without a question";
  EXPECT_EQ(host::MessageBoxesShown()[0].text,
            u"Init second instance of program for emergency restoring of tray icon. Continue?");
}

// A question speaks Wenlox's language, and its buttons the device's, which
// is the host's locale: Reset's question in a Russian Wenlox on an English
// host has Yes and No, on a Russian host Да and Нет, as it has in an
// English Wenlox there.
struct QuestionCase {
  const char* name;
  const char* lang;  // the registry's "lang"
  const char* hostLang;
  std::u16string question;
  std::vector<std::u16string> buttons;
  friend void PrintTo(const QuestionCase& row, std::ostream* out) { *out << row.name; }
};

class QuestionLanguage : public testing::TestWithParam<QuestionCase> {};

TEST_P(QuestionLanguage, TheButtonsFollowTheHostsLocaleAndTheTextWenloxsLanguage) {
  const QuestionCase& row = GetParam();
  const harness::HostLocale locale({nullptr, nullptr, row.hostLang});
  ScriptedDevice device;
  harness::WriteFile(device.RegistryPath(),
                     std::string(kSettingsKey) + "\"lang\"=dword:" + row.lang + "\n");
  std::vector<std::u16string> buttons;
  host::scripted::At(kOpenAt, harness::PressControlA);
  host::scripted::At(2000, [] { harness::TapItem(kResetButton); });
  host::scripted::At(2500, [&] {
    buttons = harness::MessageBoxLabelsShown();
    host::PressMessageBoxButton(IDNO);
  });
  CloseProgramAt(3000);
  EXPECT_EQ(device.RunProgram(), 0);
  ASSERT_EQ(host::MessageBoxesShown().size(), 1u);
  EXPECT_EQ(host::MessageBoxesShown()[0].text, row.question);
  EXPECT_EQ(buttons, row.buttons);
}

INSTANTIATE_TEST_SUITE_P(Languages, QuestionLanguage,
                         testing::Values(QuestionCase{"Russian on a Russian host",
                                                      "00000001",
                                                      "ru_RU.UTF-8",
                                                      u"Все счётчики обнулить?",
                                                      {u"Да", u"Нет"}},
                                         QuestionCase{"Russian on an English host",
                                                      "00000001",
                                                      "en_US.UTF-8",
                                                      u"Все счётчики обнулить?",
                                                      {u"Yes", u"No"}},
                                         QuestionCase{"English on a Russian host",
                                                      "00000000",
                                                      "ru_RU.UTF-8",
                                                      u"Clear all counters?",
                                                      {u"Да", u"Нет"}}),
                         tests::RowName{});

// Russian chosen and confirmed: the registry holds it, and the next opening
// speaks it in its labels, its counter buttons and its counter menu.
TEST(SettingsDialog, AConfirmedLanguageSpeaksInTheNextOpening) {
  ScriptedDevice device;
  std::vector<std::u16string> labels;
  std::vector<std::u16string> menu;
  host::scripted::At(kOpenAt, harness::PressControlA);
  host::scripted::At(2000, [] { harness::ChooseListItem(kLanguageList, 1); });
  host::scripted::At(3000, [] { harness::TapItem(kOkButton); });
  host::scripted::At(4000, harness::PressControlA);
  host::scripted::At(5000, [&] {
    for (int id :
         {kTargetLabel, kHideOfflineBox, kUpperCounterButton, kLowerCounterButton, kLanguageList}) {
      labels.push_back(ItemText(id));
    }
    harness::TapItem(kUpperCounterButton);
  });
  host::scripted::At(6000, [&] {
    const std::vector<host::OpenMenuLevel> levels = host::OpenMenuLevels();
    for (const host::OpenMenuItem& item : levels.at(0).items) menu.push_back(item.text);
    host::scripted::PressKey(VK_ESCAPE);
  });
  CloseProgramAt(7000);
  EXPECT_EQ(device.RunProgram(), 0);
  EXPECT_EQ(harness::SettingsDword(device, u"lang"), 1u);
  EXPECT_EQ(labels, (std::vector<std::u16string>{u"Цель", u"Прятать в оффлайне", u"Сессия:общий",
                                                 u"День:общий", u"Русский"}));
  EXPECT_EQ(menu, (std::vector<std::u16string>{u"Сессия", u"День", u"Месяц", u"Всего", u"", u"Цикл",
                                               u"Тариф:осталось", u"Сегодня:можно"}));
}

struct EndingCase {
  const char* name;
  std::function<void()> end;
  std::optional<std::u16string> target;  // as the registry then holds it
  friend void PrintTo(const EndingCase& row, std::ostream* out) { *out << row.name; }
};

class DialogEnding : public testing::TestWithParam<EndingCase> {};

// A new target chosen in the list: OK and the taskbar's "ok" take and save
// it; Escape and a close request take nothing and write nothing.
TEST_P(DialogEnding, OnlyAConfirmationTakesTheNewTarget) {
  const EndingCase& row = GetParam();
  ScriptedDevice device;
  harness::WriteFile(device.RegistryPath(), RegistryWithTarget(u"GPRS"));
  dialup::UseScriptedDialup();
  dialup::AddEntry(u"GPRS");
  dialup::AddEntry(u"CSD");
  bool closed = false;
  host::scripted::At(kOpenAt, harness::PressControlA);
  host::scripted::At(2000, [] { harness::ChooseListItem(kTargetList, 1); });
  host::scripted::At(3000, row.end);
  host::scripted::At(4000, [&] { closed = harness::SettingsDialog() == HWND{}; });
  CloseProgramAt(5000);
  EXPECT_EQ(device.RunProgram(), 0);
  EXPECT_TRUE(closed);
  EXPECT_EQ(harness::SettingsTarget(device), row.target);
  EXPECT_EQ(std::u16string(appState.settings.target), row.target.value_or(u"GPRS"));
}

INSTANTIATE_TEST_SUITE_P(
    Endings, DialogEnding,
    testing::Values(EndingCase{"the OK button", [] { harness::TapItem(kOkButton); }, u"CSD"},
                    EndingCase{"the taskbar's ok", harness::TapDoneButton, u"CSD"},
                    EndingCase{"Enter", [] { host::scripted::PressKey(VK_RETURN); }, u"CSD"},
                    EndingCase{"Escape", [] { host::scripted::PressKey(VK_ESCAPE); }, u"GPRS"},
                    EndingCase{"a close request",
                               [] { PostMessageW(harness::SettingsDialog(), WM_CLOSE, 0, 0); },
                               u"GPRS"}),
    tests::RowName{});

struct MenuFailureCase {
  const char* name;
  int menusLeft;  // CreatePopupMenu fails after this many
  friend void PrintTo(const MenuFailureCase& row, std::ostream* out) { *out << row.name; }
};

class CounterMenuFailure : public testing::TestWithParam<MenuFailureCase> {};

// When the menu cannot be built, no menu shows, nothing changes and every
// menu made on the way is gone.
TEST_P(CounterMenuFailure, ShowsNothingChangesNothingAndKeepsNoMenu) {
  ScriptedDevice device;
  bool menuShown = true;
  std::size_t menusLeftOver = 1;
  host::scripted::At(kOpenAt, harness::PressControlA);
  host::scripted::At(2000, [] {
    host::LimitMenuCreation(GetParam().menusLeft);
    harness::TapItem(kUpperCounterButton);
  });
  host::scripted::At(2500, [&] {
    menuShown = !host::OpenMenuLevels().empty();
    menusLeftOver = host::LiveMenuCount();
    host::LimitMenuCreation(-1);
  });
  host::scripted::At(3000, [] { harness::TapItem(kOkButton); });
  CloseProgramAt(4000);
  EXPECT_EQ(device.RunProgram(), 0);
  EXPECT_FALSE(menuShown);
  EXPECT_EQ(menusLeftOver, 0u);
  EXPECT_EQ(appState.settings.upperOnline, kSessionAll);
  EXPECT_EQ(harness::SettingsDword(device, u"tuon"), kSessionAll);
}

INSTANTIATE_TEST_SUITE_P(Cases, CounterMenuFailure,
                         testing::Values(MenuFailureCase{"no root", 0},
                                         MenuFailureCase{"no first submenu", 1},
                                         MenuFailureCase{"no last submenu", 4}),
                         tests::RowName{});

// Every control by the keys alone: Tab from OK reaches the target list,
// Down picks its next entry, Tab on to the hide box, Space ticks it, the
// arrows go on within the group to the offline radio button, and Enter
// confirms.
TEST(SettingsDialog, TheKeysAloneReachAndWorkTheControls) {
  ScriptedDevice device;
  harness::WriteFile(device.RegistryPath(), RegistryWithTarget(u"GPRS"));
  dialup::UseScriptedDialup();
  dialup::AddEntry(u"GPRS");
  dialup::AddEntry(u"CSD");
  host::scripted::At(kOpenAt, harness::PressControlA);
  const std::vector<UINT> keys = {VK_TAB, VK_DOWN, VK_TAB, VK_SPACE, VK_DOWN, VK_DOWN, VK_RETURN};
  std::int64_t at = 2000;
  for (UINT key : keys) {
    host::scripted::At(at, [key] { host::scripted::PressKey(key); });
    at += 200;
  }
  CloseProgramAt(at + 1000);
  EXPECT_EQ(device.RunProgram(), 0);
  EXPECT_EQ(harness::SettingsTarget(device), u"CSD");
  EXPECT_EQ(harness::SettingsDword(device, u"hideoff"), 1u);
  EXPECT_EQ(appState.editOnline, 0);
}

}  // namespace

namespace {

// The slider stands just above its label, "Correct info in tskbar": a tap
// on its thumb gives it the focus and its focus box, Tab takes them away;
// the label's pixels stay the same all the while, none of its rows drawn
// over, at either scale.
class SliderLabel : public testing::TestWithParam<int> {};

TEST_P(SliderLabel, StaysWholeWhetherTheSliderHasTheFocusOrNot) {
  const int scale = GetParam();
  ScriptedDevice device({240 * scale, 320 * scale});
  RECT labelBox{};
  host::Surface before;
  host::Surface focused;
  host::Surface after;
  bool sliderFocused = false;
  host::scripted::At(kOpenAt, harness::PressControlA);
  host::scripted::At(2000, [&] {
    GetWindowRect(harness::SettingsItem(kPositionLabel), &labelBox);
    before = harness::ScreenArea(labelBox);
    const POINT thumb{116 * scale, harness::CentreOf(harness::SettingsItem(kPositionSlider)).y};
    host::scripted::StylusDown(thumb.x, thumb.y);
    host::scripted::StylusUp(thumb.x, thumb.y);
  });
  host::scripted::At(2500, [&] {
    sliderFocused = GetFocus() == harness::SettingsItem(kPositionSlider);
    focused = harness::ScreenArea(labelBox);
    host::scripted::PressKey(VK_TAB);
  });
  host::scripted::At(3000, [&] {
    after = harness::ScreenArea(labelBox);
    host::scripted::PressKey(VK_ESCAPE);
  });
  CloseProgramAt(4000);
  ASSERT_EQ(device.RunProgram(), 0);
  ASSERT_TRUE(sliderFocused);
  EXPECT_EQ(focused.pixels, before.pixels) << "the focus box or the slider covers the label";
  EXPECT_EQ(after.pixels, before.pixels) << "the label is not whole after the focus left";
}

INSTANTIATE_TEST_SUITE_P(Scales, SliderLabel, testing::Values(1, 2),
                         [](const testing::TestParamInfo<int>& info) {
                           return "Scale" + std::to_string(info.param);
                         });

}  // namespace
