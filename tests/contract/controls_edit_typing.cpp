// The single-line edit box that takes typing, as the plan page's fields
// use it: typing at the caret (digits only with ES_NUMBER, up to the
// limit), Backspace, Delete, Left, Right, Home and End, a tap that places
// the caret, the caret on the screen while the box has the focus, EN_CHANGE
// to the parent, and a disabled box that takes nothing and draws grey.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/events/scripted.h"
#include "platform/control_messages.h"
#include "platform/gdi.h"
#include "tests/support/case_names.h"
#include "tests/support/display_picture.h"
#include "tests/support/message_log.h"
#include "tests/support/test_dialog.h"

namespace {

using harness::CommandFrom;
using harness::DialogMessage;
using harness::RunSteps;
using harness::TestDialog;

constexpr int kNumberBox = 20;
constexpr int kTextBox = 21;
constexpr int kButton = 22;

constexpr char kFields[] = R"(
1 DIALOG 0, 20, 156, 100
STYLE DS_SETFONT | WS_POPUP
FONT 8, "MS Shell Dlg"
BEGIN
    EDITTEXT        20,7,7,60,12,ES_NUMBER
    EDITTEXT        21,7,24,60,12
    PUSHBUTTON      "Press",22,7,41,60,12
END
)";

// The text begins this far inside the box at scale 1: its frame, and the
// margin inside the frame.
constexpr int kTextInset = 3;

class EditTyping : public message_log::ScriptedBoot {};

std::u16string TextOf(HWND window) {
  char16_t text[64] = {};
  GetWindowTextW(window, text, 64);
  return text;
}

void PressKeys(const std::vector<UINT>& keys) {
  for (const UINT key : keys) host::scripted::PressKey(key);
}

struct TypingCase {
  const char* name;
  int box;
  WPARAM limit;  // EM_LIMITTEXT; 0: none set
  std::vector<UINT> keys;
  std::u16string text;  // from "12" with the caret after it
  friend void PrintTo(const TypingCase& row, std::ostream* out) { *out << row.name; }
};

class Typing : public EditTyping, public testing::WithParamInterface<TypingCase> {};

TEST_P(Typing, ChangesTheTextAtTheCaret) {
  const TypingCase& row = GetParam();
  TestDialog dialog(kFields);
  std::u16string text;
  RunSteps(dialog, {[&] {
                      HWND box = dialog.Item(row.box);
                      if (row.limit != 0) SendMessageW(box, EM_LIMITTEXT, row.limit, 0);
                      SetWindowTextW(box, u"12");
                      SetFocus(box);
                      PressKeys(row.keys);
                    },
                    [&] { text = TextOf(dialog.Item(row.box)); }});
  EXPECT_EQ(text, row.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Typing,
    testing::Values(
        TypingCase{"a digit goes in after the text", kNumberBox, 0, {'3'}, u"123"},
        TypingCase{"Left moves the caret back a unit", kNumberBox, 0, {VK_LEFT, '9'}, u"192"},
        TypingCase{
            "Left stops at the start", kNumberBox, 0, {VK_LEFT, VK_LEFT, VK_LEFT, '9'}, u"912"},
        TypingCase{"Right stops at the end",
                   kNumberBox,
                   0,
                   {VK_LEFT, VK_LEFT, VK_RIGHT, VK_RIGHT, VK_RIGHT, '9'},
                   u"129"},
        TypingCase{"Home and End", kNumberBox, 0, {VK_HOME, '9', VK_END, '8'}, u"9128"},
        TypingCase{
            "Backspace takes the unit before the caret", kNumberBox, 0, {VK_LEFT, VK_BACK}, u"2"},
        TypingCase{
            "Backspace at the start takes nothing", kNumberBox, 0, {VK_HOME, VK_BACK}, u"12"},
        TypingCase{
            "Delete takes the unit after the caret", kNumberBox, 0, {VK_HOME, VK_DELETE}, u"2"},
        TypingCase{"Delete at the end takes nothing", kNumberBox, 0, {VK_DELETE}, u"12"},
        TypingCase{
            "ES_NUMBER refuses letters and spaces", kNumberBox, 0, {'A', VK_SPACE, '3'}, u"123"},
        TypingCase{
            "a box without ES_NUMBER takes them", kTextBox, 0, {'A', VK_SPACE, '3'}, u"12a 3"},
        TypingCase{"the limit refuses more", kNumberBox, 3, {'3', '4', VK_BACK, '5'}, u"125"}),
    tests::RowName{});

// A new text is the program's: the limit and ES_NUMBER do not cut it.
TEST_F(EditTyping, ASetTextIsKeptWholeAndTypingGoesOnAfterIt) {
  TestDialog dialog(kFields);
  std::u16string text;
  RunSteps(dialog, {[&] {
                      HWND box = dialog.Item(kNumberBox);
                      SendMessageW(box, EM_LIMITTEXT, 2, 0);
                      SetWindowTextW(box, u"x1234");
                      SetFocus(box);
                      PressKeys({VK_LEFT, VK_BACK});
                    },
                    [&] { text = TextOf(dialog.Item(kNumberBox)); }});
  EXPECT_EQ(text, u"x124");
}

// The parent hears of every change, the program's and the user's, and of
// nothing else: a refused unit and a moved caret change nothing.
TEST_F(EditTyping, EveryChangeOfTheTextIsToldToTheParent) {
  TestDialog dialog(kFields);
  HWND box{};
  RunSteps(dialog, {[&] {
             box = dialog.Item(kNumberBox);
             SetWindowTextW(box, u"12");
             SetFocus(box);
             PressKeys({'3', 'A', VK_LEFT, VK_HOME, VK_BACK, VK_DELETE, VK_END, VK_DELETE});
           }});
  const DialogMessage change = CommandFrom(box, kNumberBox, EN_CHANGE);
  EXPECT_EQ(dialog.Received(WM_COMMAND), (std::vector<DialogMessage>{change, change, change}));
}

// Where the text of the box begins on the screen, and the dialog's font.
struct TextPlace {
  POINT origin{};
  HFONT font{};
};

TextPlace PlaceOf(HWND dialog, HWND box) {
  RECT rect{};
  GetWindowRect(box, &rect);
  return TextPlace{POINT{rect.left + kTextInset, (rect.top + rect.bottom) / 2},
                   static_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0))};
}

int WidthOf(HFONT font, const std::u16string& text) {
  HDC dc = CreateCompatibleDC(HDC{});
  HFONT previous = SelectObject(dc, font);
  RECT measured{};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured,
            DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, previous);
  DeleteDC(dc);
  return measured.right - measured.left;
}

// The stylus puts the caret at the boundary between two units nearest to
// it; a tap beyond the text puts it at the end.
TEST_F(EditTyping, ATapPlacesTheCaretWhereTheTextIsTapped) {
  TestDialog dialog(kFields);
  std::vector<std::u16string> texts;
  // A tap `beyondOrigin` pixels right of where the text begins, or well
  // beyond the text; the key goes to the window focused by then.
  const auto tap = [&](int beyondOrigin) {
    HWND box = dialog.Item(kNumberBox);
    SetWindowTextW(box, u"1234");
    const TextPlace place = PlaceOf(dialog.window(), box);
    const int x = beyondOrigin >= 0 ? place.origin.x + beyondOrigin : harness::CentreOf(box).x + 30;
    harness::Tap(POINT{x, place.origin.y});
  };
  const auto type = [&] {
    host::scripted::PressKey('9');
    host::scripted::After(10, [&] { texts.push_back(TextOf(dialog.Item(kNumberBox))); });
  };
  RunSteps(dialog, {[&] { tap(0); }, type,
                    [&] {
                      const TextPlace place = PlaceOf(dialog.window(), dialog.Item(kNumberBox));
                      tap(WidthOf(place.font, u"12") + 1);
                    },
                    type, [&] { tap(-1); }, type});
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"91234", u"12934", u"12349"}));
}

// Columns of the area in which at least `rows` pixels have the colour: a
// caret, where the text is dashes that have no upright stroke.
std::vector<int> UprightColumns(const host::Surface& area, COLORREF colour, int rows) {
  const std::uint32_t pixel =
      ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
  std::vector<int> columns;
  for (int x = 0; x < area.width; ++x) {
    int count = 0;
    for (int y = 0; y < area.height; ++y) count += area.At(x, y) == pixel;
    if (count >= rows) columns.push_back(x);
  }
  return columns;
}

// Any pixel of the colour in the area.
bool HasColour(const host::Surface& area, COLORREF colour) {
  const std::uint32_t pixel =
      ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
  for (const std::uint32_t seen : area.pixels) {
    if (seen == pixel) return true;
  }
  return false;
}

// The inside of the box, within its frame however thick.
RECT TextAreaOf(HWND box) {
  RECT rect{};
  GetWindowRect(box, &rect);
  return RECT{rect.left + kTextInset, rect.top + kTextInset, rect.right - kTextInset,
              rect.bottom - kTextInset};
}

// While the box has the focus the caret stands as an upright bar after the
// unit before it: after the text, then, after Home, before it; without the
// focus there is none.
TEST_F(EditTyping, TheCaretIsDrawnAtTheInsertionPointWhileTheBoxHasTheFocus) {
  TestDialog dialog(kFields);
  std::vector<std::vector<int>> bars;
  int textWidth = 0;
  const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
  const auto look = [&] {
    bars.push_back(UprightColumns(harness::ScreenArea(TextAreaOf(dialog.Item(kTextBox))), ink, 8));
  };
  RunSteps(dialog, {[&] {
                      HWND box = dialog.Item(kTextBox);
                      SetWindowTextW(box, u"--");
                      SetFocus(box);
                      textWidth = WidthOf(PlaceOf(dialog.window(), box).font, u"--");
                    },
                    look, [] { host::scripted::PressKey(VK_HOME); }, look,
                    [&] { SetFocus(dialog.Item(kButton)); }, look});
  ASSERT_EQ(bars.size(), 3u);
  EXPECT_EQ(bars[0], std::vector<int>{textWidth}) << "after the text";
  EXPECT_EQ(bars[1], std::vector<int>{0}) << "before it";
  EXPECT_EQ(bars[2], std::vector<int>{}) << "none without the focus";
}

// Disabled, the box takes neither the stylus nor the focus, so nothing
// typed reaches it, and its text is grey; enabled again, it takes both.
TEST_F(EditTyping, ADisabledBoxTakesNothingAndDrawsItsTextGrey) {
  TestDialog dialog(kFields);
  HWND button{};
  HWND focusAfterTap{};
  std::u16string textWhileDisabled;
  std::u16string textEnabled;
  bool grey = false;
  bool black = true;
  const auto box = [&] { return dialog.Item(kNumberBox); };
  RunSteps(dialog, {[&] {
                      SetWindowTextW(box(), u"12");
                      EnableWindow(box(), FALSE);
                      button = dialog.Item(kButton);
                      SetFocus(button);
                    },
                    [&] { harness::Tap(harness::CentreOf(box())); },
                    [&] {
                      focusAfterTap = GetFocus();
                      host::scripted::PressKey('3');
                    },
                    [&] {
                      textWhileDisabled = TextOf(box());
                      const host::Surface area = harness::ScreenArea(TextAreaOf(box()));
                      grey = HasColour(area, GetSysColor(COLOR_GRAYTEXT));
                      black = HasColour(area, GetSysColor(COLOR_WINDOWTEXT));
                      EnableWindow(box(), TRUE);
                      harness::Tap(harness::CentreOf(box()));
                    },
                    [] { host::scripted::PressKey('3'); }, [&] { textEnabled = TextOf(box()); }});
  EXPECT_EQ(focusAfterTap, button);
  EXPECT_EQ(textWhileDisabled, u"12");
  EXPECT_TRUE(grey);
  EXPECT_FALSE(black);
  EXPECT_EQ(textEnabled, u"123");
}

}  // namespace
