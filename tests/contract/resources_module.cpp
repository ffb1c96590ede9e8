// The program's resources as the host serves them: strings, the accelerator
// table, dialog 105, menu 102, the high-resolution marker and icon 131.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/drawing/icon_access.h"
#include "host/events/scripted.h"
#include "host/resources/dialog_template.h"
#include "host/resources/menu_template.h"
#include "platform/control_styles.h"
#include "platform/resources.h"
#include "tests/support/case_names.h"
#include "tests/support/dialog_controls.h"
#include "tests/support/message_log.h"
#include "wenlox_resources.h"

namespace {

// Boots the scripted host and loads the program's resource module for each test. The tests reach
// the resources through the platform calls, then either check the answers directly or hand the raw
// bytes to the host's template parsers.
class Resources : public message_log::ScriptedBoot {
 protected:
  void SetUp() override {
    // The base has to set up first, since the module is loaded into the host it starts.
    message_log::ScriptedBoot::SetUp();
    instance = host::LoadModule(kWenloxResources);
  }

  // The bytes of a resource, through the calls the program makes.
  std::vector<unsigned char> Load(LPCWSTR name, LPCWSTR type) {
    HRSRC found = FindResourceW(instance, name, type);
    // A missing resource becomes an empty vector, so a test fails on its comparison or parse
    // instead of reading through a null pointer.
    if (found == HRSRC{}) return {};
    const auto* data =
        static_cast<const unsigned char*>(LockResource(LoadResource(instance, found)));
    // Copies the bytes, so the result does not depend on the resource staying locked or loaded.
    return std::vector<unsigned char>(data, data + SizeofResource(instance, found));
  }

  HINSTANCE instance{};
};

// One LoadStringW call. bufferUnits counts 16-bit units including the terminator, while answer is
// the number copied without it: "WENLOX" in 4 units gives "WEN" and the answer 3.
struct StringCase {
  const char* name;
  UINT id;
  int bufferUnits;
  int answer;
  std::u16string text;
  friend void PrintTo(const StringCase& row, std::ostream* out) { *out << row.name; }
};

class Strings : public Resources, public testing::WithParamInterface<StringCase> {};

TEST_P(Strings, AreCopiedWithTheirTerminator) {
  const StringCase& test = GetParam();
  // Filled with question marks rather than zeros, so the terminator has to come from the call. For
  // a missing string this shows that the buffer is still made an empty string.
  std::vector<WCHAR> buffer(static_cast<std::size_t>(test.bufferUnits), u'?');
  EXPECT_EQ(LoadStringW(instance, test.id, buffer.data(), test.bufferUnits), test.answer);
  EXPECT_EQ(std::u16string(buffer.data()), test.text);
}

// Strings are stored in blocks of sixteen ids. Id 3 would lie in the block that holds 1 and 2, so
// the block is found but the string is not; id 40 falls into the block for 32 to 47, which is
// absent as a whole. Both answer 0. "WENLOX" needs 7 units with its terminator, which makes 7 the
// smallest buffer that does not cut it.
INSTANTIATE_TEST_SUITE_P(Table, Strings,
                         testing::Values(StringCase{"title", 1, 100, 6, u"Wenlox"},
                                         StringCase{"class name", 2, 100, 6, u"WENLOX"},
                                         StringCase{"exactly room", 2, 7, 6, u"WENLOX"},
                                         StringCase{"cut short", 2, 4, 3, u"WEN"},
                                         StringCase{"room for the terminator only", 1, 1, 0, u""},
                                         StringCase{"missing in its block", 3, 100, 0, u""},
                                         StringCase{"missing block", 40, 100, 0, u""}),
                         tests::RowName{});

TEST_F(Resources, MissingResourcesFailWithNameNotFound) {
  WCHAR buffer[100];
  // The last error is cleared before each call, so the code read afterwards comes from that call
  // and not from the one before.
  SetLastError(0);
  EXPECT_EQ(LoadStringW(instance, 3, buffer, 100), 0);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);

  SetLastError(0);
  EXPECT_EQ(FindResourceW(instance, MAKEINTRESOURCEW(108), RT_DIALOG), HRSRC{});
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);

  SetLastError(0);
  EXPECT_EQ(LoadAcceleratorsW(instance, MAKEINTRESOURCEW(3)), HACCEL{});
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);

  SetLastError(0);
  EXPECT_EQ(LoadIconW(instance, MAKEINTRESOURCEW(132)), HICON{});
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
}

// One key press and the command it should give. For letters the virtual-key code equals the
// capital letter's character code, so 'A' serves as the key.
struct KeyCase {
  const char* name;
  UINT key;
  bool control;
  WORD command;  // 0: no command
  friend void PrintTo(const KeyCase& row, std::ostream* out) { *out << row.name; }
};

class Accelerators : public Resources, public testing::WithParamInterface<KeyCase> {};

// The message loop as the program runs it, for one key press.
TEST_P(Accelerators, TurnControlKeysIntoCommands) {
  HWND window = message_log::MakeWindow("display");
  SetForegroundWindow(window);
  // Key presses go to the window with the focus, so the window needs it before the scripted press.
  SetFocus(window);
  HACCEL table = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(2));
  ASSERT_NE(table, HACCEL{});
  // Both steps are scheduled before the loop starts, because GetMessageW waits once nothing is
  // queued. The quit comes 100 after the key, which leaves the loop time to handle the press and
  // then ends it.
  host::scripted::After(0, [] { host::scripted::PressKey(GetParam().key, GetParam().control); });
  host::scripted::After(100, [] { PostQuitMessage(0); });
  int translated = 0;
  MSG message{};
  while (GetMessageW(&message, HWND{}, 0, 0)) {
    // A message that was translated has already been delivered as a command. Dispatching it as
    // well would give the window the key a second time, so the loop skips to the next message.
    if (TranslateAcceleratorW(message.hwnd, table, &message)) {
      ++translated;
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }

  std::vector<message_log::Received> commands = message_log::Recorded({WM_COMMAND});
  // For keys without a command both counts matter: no WM_COMMAND arrived, and no message was
  // swallowed as translated.
  if (GetParam().command == 0) {
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(translated, 0);
    return;
  }
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].window, window);
  // The high word 1 marks the command as coming from an accelerator; a menu choice has 0 there.
  // For Ctrl+A the value is 65536 + 40002 = 105538.
  EXPECT_EQ(commands[0].wParam, MAKEWPARAM(GetParam().command, 1));
  EXPECT_EQ(commands[0].lParam, 0);
  // The press and release of Ctrl and the release of the letter also pass through the loop, and
  // none of them may count as translated.
  EXPECT_EQ(translated, 1);
}

// "A alone" shows that Ctrl is part of the match, and "Ctrl+B" that Ctrl with a letter outside the
// table gives nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, Accelerators,
    testing::Values(KeyCase{"Ctrl+A", 'A', true, 40002}, KeyCase{"Ctrl+H", 'H', true, 40003},
                    KeyCase{"Ctrl+P", 'P', true, 40004}, KeyCase{"Ctrl+Q", 'Q', true, 40000},
                    KeyCase{"A alone", 'A', false, 0}, KeyCase{"Ctrl+B", 'B', true, 0}),
    tests::RowName{});

TEST_F(Resources, AcceleratorTableIsSharedAndAnUnknownTableTranslatesNothing) {
  // Loading the same table twice gives the same handle rather than a second copy.
  EXPECT_EQ(LoadAcceleratorsW(instance, MAKEINTRESOURCEW(2)),
            LoadAcceleratorsW(instance, MAKEINTRESOURCEW(2)));
  MSG message{message_log::MakeWindow("display"), WM_KEYDOWN, 'A', 0, 0, {}};
  // A handle that names no table must be answered with 0, so that a message loop dispatches the
  // key normally.
  EXPECT_EQ(TranslateAcceleratorW(message.hwnd, static_cast<HACCEL>(0x1234u), &message), 0);
  EXPECT_TRUE(message_log::Recorded({WM_COMMAND}).empty());
}

TEST_F(Resources, SettingsDialogTemplateHoldsItsFourteenControls) {
  std::vector<unsigned char> data = Load(MAKEINTRESOURCEW(105), RT_DIALOG);
  host::DialogTemplate dialog;
  // Fatal, because the checks below would otherwise compare a template that was not filled in.
  ASSERT_TRUE(host::ParseDialogTemplate(data.data(), data.size(), &dialog));
  EXPECT_EQ(dialog.caption, u"About Wenlox");
  EXPECT_EQ(dialog.fontFace, u"MS Shell Dlg");
  EXPECT_EQ(dialog.fontPointSize, 8);
  EXPECT_EQ(dialog.style, WS_POPUP | WS_CAPTION | DS_SETFONT | DS_FIXEDSYS);
  EXPECT_EQ(dialog.exStyle, WS_EX_CAPTIONOKBTN);
  EXPECT_EQ(dialog.x, 0);
  EXPECT_EQ(dialog.y, 0);
  // Positions and sizes in a template are dialog units, which scale with the dialog's font. They
  // are not pixels.
  EXPECT_EQ(dialog.width, 156);
  EXPECT_EQ(dialog.height, 168);

  // Styles that all fourteen controls have in common; the rows add the ones particular to their
  // class.
  const DWORD shown = WS_CHILD | WS_VISIBLE;
  // Each row gives id, class, text, position, size and style. A drop-down combo box's height
  // includes its opened list, which is why 1001 is 60 units high and overlaps the controls below
  // it.
  const harness::ExpectedControl expected[] = {
      {1000, u"Button", u"OK", 99, 149, 50, 12, shown | BS_PUSHBUTTON | WS_TABSTOP},
      {1012, u"Static", u"Соединение", 7, 27, 42, 8, shown | SS_LEFT | WS_GROUP},
      {1001, u"ComboBox", u"", 60, 27, 89, 60, shown | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
      {1002, u"Button", u"Прятать в оффлайне", 7, 41, 87, 10, shown | BS_AUTOCHECKBOX | WS_TABSTOP},
      {1003, u"Button", u"Онлайн", 19, 71, 41, 10, shown | BS_AUTORADIOBUTTON},
      {1004, u"Button", u"Оффлайн", 84, 71, 48, 10, shown | BS_AUTORADIOBUTTON},
      {1005, u"Button", u"Button1", 7, 82, 142, 11, shown | BS_PUSHBUTTON | WS_TABSTOP},
      {1006, u"Button", u"Button2", 7, 93, 142, 11, shown | BS_PUSHBUTTON | WS_TABSTOP},
      {1008, u"Button", u"Сброс", 98, 43, 51, 9, shown | BS_PUSHBUTTON | WS_TABSTOP},
      {1009, u"msctls_trackbar32", u"", 7, 0, 142, 12,
       shown | TBS_AUTOTICKS | TBS_TOP | TBS_NOTICKS | WS_TABSTOP},
      {1011, u"Static", u"Положение окна в панели задач", 7, 11, 142, 8,
       shown | SS_CENTER | WS_GROUP},
      {1010, u"ComboBox", u"", 7, 149, 77, 37, shown | CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP},
      {1013, u"Button", u"Иконка в трее", 7, 52, 65, 10, shown | BS_AUTOCHECKBOX | WS_TABSTOP},
      {1018, u"Edit", u"", 7, 106, 142, 40,
       shown | ES_MULTILINE | ES_READONLY | ES_CENTER | ES_AUTOVSCROLL | ES_AUTOHSCROLL |
           WS_BORDER | WS_VSCROLL | WS_TABSTOP},
  };
  harness::ExpectControls(dialog.controls, expected);
}

// The history page's charts are of classes that the program registers,
// named in the template.
TEST_F(Resources, HistoryPageTemplateNamesItsChartsClasses) {
  std::vector<unsigned char> data = Load(MAKEINTRESOURCEW(106), RT_DIALOG);
  host::DialogTemplate dialog;
  ASSERT_TRUE(host::ParseDialogTemplate(data.data(), data.size(), &dialog));
  EXPECT_EQ(dialog.caption, u"История");
  EXPECT_EQ(dialog.style, WS_POPUP | WS_CAPTION | DS_SETFONT | DS_FIXEDSYS);
  EXPECT_EQ(dialog.exStyle, WS_EX_CAPTIONOKBTN);
  std::vector<std::u16string> classes;
  for (const host::DialogControl& control : dialog.controls) classes.push_back(control.className);
  // Compares the whole sequence, so a chart class in the wrong place fails as well as a missing
  // one.
  EXPECT_EQ(classes, (std::vector<std::u16string>{u"Static", u"WenloxHistoryDays", u"Static",
                                                  u"Static", u"WenloxHistoryMonths"}));
  // Fatal, since the checks below index up to the fifth control.
  ASSERT_EQ(dialog.controls.size(), 5u);
  EXPECT_EQ(dialog.controls[1].id, 1102);
  EXPECT_EQ(dialog.controls[1].style, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
  EXPECT_EQ(dialog.controls[4].id, 1105);
}

// The data plan's page: its number fields are single-line edit boxes that
// take digits only.
TEST_F(Resources, PlanPageTemplateHoldsItsFieldsOfDigits) {
  std::vector<unsigned char> data = Load(MAKEINTRESOURCEW(107), RT_DIALOG);
  host::DialogTemplate dialog;
  ASSERT_TRUE(host::ParseDialogTemplate(data.data(), data.size(), &dialog));
  EXPECT_EQ(dialog.caption, u"Тарифный план");
  EXPECT_EQ(dialog.style, WS_POPUP | WS_CAPTION | DS_SETFONT | DS_FIXEDSYS);
  EXPECT_EQ(dialog.exStyle, WS_EX_CAPTIONOKBTN);
  const DWORD shown = WS_CHILD | WS_VISIBLE;
  const DWORD label = shown | SS_LEFT | WS_GROUP;
  // ES_NUMBER turns away other characters as they are typed, but not in text that is pasted or set
  // by the program. Without ES_MULTILINE the box stays on one line.
  const DWORD field = shown | ES_LEFT | ES_NUMBER | WS_BORDER | WS_TABSTOP;
  const DWORD button = shown | BS_PUSHBUTTON | WS_TABSTOP;
  // Fields 1207 and 1208 share the width that 1204 has alone: they span 103 to 126 and 130 to 153,
  // and 1204 spans 103 to 153.
  const harness::ExpectedControl expected[] = {
      {1201, u"Static", u"Начало цикла", 7, 7, 53, 9, label},
      {1202, u"ComboBox", u"", 63, 4, 90, 100, shown | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
      {1203, u"Static", u"Лимит, MB", 7, 23, 93, 9, label},
      {1204, u"Edit", u"", 103, 20, 50, 12, field},
      {1205, u"Button", u"Только входящий", 7, 36, 146, 10, shown | BS_AUTOCHECKBOX | WS_TABSTOP},
      {1206, u"Static", u"Предупредить при, %", 7, 53, 93, 9, label},
      {1207, u"Edit", u"", 103, 50, 23, 12, field},
      {1208, u"Edit", u"", 130, 50, 23, 12, field},
      {1209, u"Static", u"Использовано в цикле, MB", 7, 66, 146, 9, label},
      {1210, u"Edit", u"", 7, 76, 50, 12, field},
      {1211, u"Button", u"Задать", 60, 76, 40, 12, button},
      {1212, u"Button", u"Сбросить цикл", 7, 94, 70, 12, button},
      {1213, u"Button", u"OK", 103, 94, 50, 12, button},
  };
  harness::ExpectControls(dialog.controls, expected);
}

TEST_F(Resources, ContextMenuHasOnePopupWithItsSixItems) {
  std::vector<unsigned char> data = Load(MAKEINTRESOURCEW(102), RT_MENU);
  std::vector<host::MenuTemplateItem> items;
  ASSERT_TRUE(host::ParseMenuTemplate(data.data(), data.size(), &items));
  // The template's top level holds a single entry, and the items a user sees are its children.
  // Both sizes are checked fatally before anything is indexed.
  ASSERT_EQ(items.size(), 1u);
  EXPECT_TRUE(items[0].popup);
  EXPECT_EQ(items[0].text, u"m1");
  const std::vector<host::MenuTemplateItem>& popup = items[0].children;
  ASSERT_EQ(popup.size(), 6u);
  EXPECT_EQ(popup[0].command, 32773);
  EXPECT_EQ(popup[0].text, u"Соединить");
  // The separator takes up a position of its own, so the entries after it start at index 2.
  EXPECT_TRUE(popup[1].separator);
  // This command and the next two, 40003 and 40004, are the ones that Ctrl+A, Ctrl+H and Ctrl+P
  // give in the accelerator tests, so menu and keyboard lead to the same actions.
  EXPECT_EQ(popup[2].command, 40002);
  EXPECT_EQ(popup[2].text, u"Настройки");
  EXPECT_EQ(popup[3].command, 40003);
  EXPECT_EQ(popup[3].text, u"История");
  EXPECT_EQ(popup[4].command, 40004);
  EXPECT_EQ(popup[4].text, u"Тарифный план");
  EXPECT_EQ(popup[5].command, 32772);
  EXPECT_EQ(popup[5].text, u"Выход");
}

TEST_F(Resources, HighResolutionMarkerIsTheSixteenBitValueOne) {
  std::vector<unsigned char> data = Load(u"HI_RES_AWARE", u"CEUX");
  // The low byte comes first, so the bytes 1, 0 are the 16-bit value 1.
  EXPECT_EQ(data, (std::vector<unsigned char>{1, 0}));
  // Resource names and types given as strings are found whatever their case.
  EXPECT_EQ(Load(u"hi_res_aware", u"ceux"), data);
}

TEST_F(Resources, IconIsAWhiteSetOnATransparentCorneredSquare) {
  HICON icon = LoadIconW(instance, MAKEINTRESOURCEW(131));
  ASSERT_NE(icon, HICON{});
  // A second load returns the same icon, not a new one.
  EXPECT_EQ(LoadIconW(instance, MAKEINTRESOURCEW(131)), icon);

  host::Surface colour;
  std::vector<bool> mask;
  ASSERT_TRUE(host::IconPixels(icon, &colour, &mask));
  ASSERT_EQ(colour.width, 32);
  ASSERT_EQ(colour.height, 32);
  ASSERT_EQ(mask.size(), 32u * 32u);
  // The mask is stored row by row, 32 entries each, and true means transparent. The indexes 0, 31,
  // 992 and 1023 are the four corners; the entry at row 16, column 16 must be opaque.
  for (int corner : {0, 31, 32 * 31, 32 * 32 - 1}) EXPECT_TRUE(mask[corner]) << corner;
  EXPECT_FALSE(mask[16 * 32 + 16]);
  int white = 0;
  // Counts pure white in the middle 16 by 16 pixels. More than 16 of these 256 are asked for, so
  // the drawing can change in detail without breaking the test.
  for (int y = 8; y < 24; ++y) {
    for (int x = 8; x < 24; ++x) white += colour.At(x, y) == 0xFFFFFF;
  }
  EXPECT_GT(white, 16);
  // Blue, lighter at the top than at the bottom, beside the set.
  std::uint32_t top = colour.At(2, 6), bottom = colour.At(2, 26);
  // The lowest byte of a pixel is blue and the third is red. Column 2 lies outside the middle
  // square counted above, so both samples show the background: blue outweighs red, and row 6 has
  // more blue than row 26.
  EXPECT_GT(top & 0xFF, (top >> 16) & 0xFF);
  EXPECT_GT(top & 0xFF, bottom & 0xFF);

  EXPECT_TRUE(DestroyIcon(icon));
  // A handle that names no icon is refused, while the loaded one above is accepted.
  EXPECT_FALSE(DestroyIcon(static_cast<HICON>(0x1234u)));
}

}  // namespace
