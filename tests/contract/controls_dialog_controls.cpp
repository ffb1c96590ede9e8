// The controls of dialogs as the stylus and the program work them: buttons
// and their automatic kinds, combo boxes and their lists, the trackbar's
// messages, the edit box's scroll bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/controls/combo_box.h"
#include "host/events/scripted.h"
#include "platform/control_messages.h"
#include "tests/support/case_names.h"
#include "tests/support/display_picture.h"
#include "tests/support/message_log.h"
#include "tests/support/test_dialog.h"

namespace {

using harness::CommandFrom;
using harness::DialogMessage;
using harness::RunSteps;
using harness::TestDialog;

// The fixture of the tests without parameters. GoogleTest makes a new one for each test, and each
// test builds its own TestDialog from kControls, so what one test does to its controls is not
// carried to the next.
class DialogControls : public message_log::ScriptedBoot {};

// One template serves all the tests here, which find the controls by their identifiers, 10 to 18.
// WS_GROUP on 12 and again on 14 parts the radio buttons into the groups {12, 13} and {14}. Combo
// box 15 is a pure list while 16 has an edit field, a difference that the typing and arrow tests
// rest on.
constexpr char kControls[] = R"(
1 DIALOG 0, 20, 156, 160
STYLE DS_SETFONT | WS_POPUP
FONT 8, "MS Shell Dlg"
BEGIN
    PUSHBUTTON      "Press",10,7,7,60,12
    AUTOCHECKBOX    "Box",11,7,24,60,10
    AUTORADIOBUTTON "One",12,7,38,40,10,WS_GROUP
    AUTORADIOBUTTON "Two",13,50,38,40,10
    AUTORADIOBUTTON "Three",14,100,38,40,10,WS_GROUP
    COMBOBOX        15,7,52,80,60,CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    COMBOBOX        16,90,52,60,60,CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP
    CONTROL         "",17,"msctls_trackbar32",TBS_TOP | TBS_NOTICKS | WS_TABSTOP,7,70,142,12
    EDITTEXT        18,7,90,142,30,ES_MULTILINE | ES_READONLY | ES_CENTER | WS_VSCROLL
END
)";

// Screen coordinates grow to the right and downwards, so Offset(thumb, -50, 0) lies 50 pixels left
// of the thumb.
POINT Offset(POINT point, int dx, int dy) { return POINT{point.x + dx, point.y + dy}; }

// The text that a call wrote into a buffer: up to its terminating zero.
std::u16string UpToTheZero(const std::u16string& buffer) {
  // Without a zero, find gives npos and the whole buffer comes back. The callers fill their
  // buffers with '#', so a call that wrote nothing, or left out the zero, shows up in the
  // comparison.
  return buffer.substr(0, buffer.find(u'\0'));
}

TEST_F(DialogControls, ATappedButtonReportsItsClickWithItsWindow) {
  TestDialog dialog(kControls);
  HWND button{};
  RunSteps(dialog, {[&] {
                      button = dialog.Item(10);
                      harness::Tap(harness::CentreOf(button));
                    },
                    [&] {
                      // Pressed, then lifted away from it: no click.
                      const POINT on = harness::CentreOf(button);
                      // The stylus goes down on the button and is lifted 40 pixels below its
                      // centre, which is beyond the button's lower edge.
                      host::scripted::StylusDown(on.x, on.y);
                      host::scripted::StylusMove(on.x, on.y + 40);
                      host::scripted::StylusUp(on.x, on.y + 40);
                    }});
  // The whole list is compared, so a second WM_COMMAND from the press that was dragged away would
  // fail the test too.
  EXPECT_EQ(dialog.Received(WM_COMMAND),
            (std::vector<DialogMessage>{CommandFrom(button, 10, BN_CLICKED)}));
}

// The box and the radio buttons have their new state when the parent hears
// of the click; a radio button clears the others of its WS_GROUP group only.
TEST_F(DialogControls, AutomaticButtonsChangeBeforeTheyNotify) {
  TestDialog dialog(kControls);
  std::vector<LRESULT> checkWhenNotified;
  // The handler only looks on: it returns no answer of its own for any message.
  dialog.React([&](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<BOOL> {
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
      // The state is asked for while the notification is being handled. Asked after the tap, it
      // would be the same whether the button changed before or after telling its parent.
      checkWhenNotified.push_back(SendMessageW(harness::WindowOf(lParam), BM_GETCHECK, 0, 0));
    }
    return std::nullopt;
  });
  std::vector<LRESULT> radios;
  // Button 14 is tapped before 12 and 13, so that its mark has to outlast two taps in the other
  // group.
  RunSteps(dialog, {[&] { harness::Tap(harness::CentreOf(dialog.Item(11))); },
                    [&] { harness::Tap(harness::CentreOf(dialog.Item(11))); },
                    [&] { harness::Tap(harness::CentreOf(dialog.Item(14))); },
                    [&] { harness::Tap(harness::CentreOf(dialog.Item(12))); },
                    [&] { harness::Tap(harness::CentreOf(dialog.Item(13))); },
                    [&] {
                      for (int id : {12, 13, 14}) {
                        radios.push_back(SendMessageW(dialog.Item(id), BM_GETCHECK, 0, 0));
                      }
                    }});
  const auto checked = static_cast<LRESULT>(BST_CHECKED);
  const auto unchecked = static_cast<LRESULT>(BST_UNCHECKED);
  // In the order of the taps: the box goes on, then off, then 14, 12 and 13 each go on.
  EXPECT_EQ(checkWhenNotified,
            (std::vector<LRESULT>{checked, unchecked, checked, checked, checked}));
  // The tap on 13 cleared 12, its neighbour in the group; 14 kept its mark.
  EXPECT_EQ(radios, (std::vector<LRESULT>{unchecked, checked, checked}));
}

TEST_F(DialogControls, AComboBoxKeepsItsItemsInOrderAndAnswersCbErrWithoutASelection) {
  TestDialog dialog(kControls);
  std::vector<LRESULT> answers;
  std::u16string item(16, u'#');
  std::u16string field(16, u'#');
  RunSteps(
      dialog, {[&] {
        HWND list = dialog.Item(15);
        // The texts are not in alphabetical order, so the answers 0, 1, 2 show that each is added
        // at the end. A sorting list would put CSD before GPRS and answer 0 for it.
        for (LPCWSTR text : {u"GPRS", u"CSD", u"Internet"}) {
          answers.push_back(SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
        }
        answers.push_back(SendMessageW(list, CB_GETCOUNT, 0, 0));
        answers.push_back(SendMessageW(list, CB_GETCURSEL, 0, 0));
        // Read before anything is selected: the text is empty and its length 0.
        answers.push_back(
            static_cast<LRESULT>(GetDlgItemTextW(dialog.window(), 15, field.data(), 16)));
        answers.push_back(SendMessageW(list, CB_SETCURSEL, 2, 0));
        answers.push_back(
            SendMessageW(list, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(item.data())));
        // The items are 0 to 2, so index 3 is refused with CB_ERR. It also clears the selection of
        // item 2 made above, as the next answer shows.
        answers.push_back(SendMessageW(list, CB_SETCURSEL, 3, 0));
        answers.push_back(SendMessageW(list, CB_GETCURSEL, 0, 0));
      }});
  // Three indices from adding, the count 3, no selection, the empty text's length, the selected
  // index 2, the length 3 of "CSD", then CB_ERR for the refused index and for the selection it
  // cleared.
  EXPECT_EQ(answers, (std::vector<LRESULT>{0, 1, 2, 3, CB_ERR, 0, 2, 3, CB_ERR, CB_ERR}));
  EXPECT_EQ(UpToTheZero(item), u"CSD");
  EXPECT_EQ(UpToTheZero(field), u"");
}

// Typing into the edit field of a drop-down clears its selection.
TEST_F(DialogControls, TypingIntoTheEditFieldLeavesNoSelection) {
  TestDialog dialog(kControls);
  LRESULT beforeTyping = 0;
  LRESULT afterTyping = 0;
  std::u16string text(16, u'#');
  HWND combo{};
  RunSteps(dialog, {[&] {
                      combo = dialog.Item(16);
                      SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"English"));
                      SendMessageW(combo, CB_SETCURSEL, 0, 0);
                      // Taken first, so that the later CB_ERR is known to come from the typing and
                      // not from a selection that never took hold.
                      beforeTyping = SendMessageW(combo, CB_GETCURSEL, 0, 0);
                      // The tap brings the focus to the combo box, where the key of the next step
                      // has to arrive.
                      harness::Tap(harness::CentreOf(combo));
                    },
                    [] { host::scripted::PressKey('X'); },
                    [&] {
                      afterTyping = SendMessageW(combo, CB_GETCURSEL, 0, 0);
                      GetDlgItemTextW(dialog.window(), 16, text.data(), 16);
                    }});
  EXPECT_EQ(beforeTyping, 0);
  EXPECT_EQ(afterTyping, CB_ERR);
  // The key is given as 'X' but pressed without Shift, so a small x is typed, here after the
  // selected item's text.
  EXPECT_EQ(UpToTheZero(text), u"Englishx");
  // Only the last command is checked; what the combo box told its parent before the key does not
  // matter here.
  EXPECT_EQ(dialog.Received(WM_COMMAND).back(), CommandFrom(combo, 16, CBN_EDITCHANGE));
}

// One way of ending an open list: the action, the selection it must leave (CB_ERR for none) and
// the notification codes the parent must have received, in their order.
struct ListCase {
  const char* name;
  std::function<void(HWND combo)> second;  // what happens once the list is down
  LRESULT selection;
  std::vector<WORD> notifications;
  // GoogleTest finds this by its argument type and prints the row's name; without it a failure
  // would show the struct's raw bytes.
  friend void PrintTo(const ListCase& row, std::ostream* out) { *out << row.name; }
};

class DroppedList : public message_log::ScriptedBoot,
                    public testing::WithParamInterface<ListCase> {};

// Index 0 is the first item. The rectangle is that of the item in the dropped list, so the callers
// use this only once the list is down.
POINT ItemCentre(HWND combo, int index) {
  const RECT item = host::controls::DroppedItemRect(combo, index);
  return POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
}

// A tap drops the list under the combo box; a tap on an item selects it
// and closes the list, a tap outside closes it and changes nothing.
TEST_P(DroppedList, ATapOnTheComboOpensItsListAndTheSecondDecides) {
  const ListCase& row = GetParam();
  TestDialog dialog(kControls);
  HWND combo{};
  HWND listWhileOpen{};
  LRESULT selection = 0;
  RunSteps(dialog, {[&] {
                      combo = dialog.Item(15);
                      // No item is selected after this, so CB_ERR at the end means that the
                      // selection was left as it was.
                      for (LPCWSTR text : {u"GPRS", u"CSD", u"Internet"}) {
                        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
                      }
                      harness::Tap(harness::CentreOf(combo));
                    },
                    [&] {
                      // The dropped list is a window of its own, of class ComboLBox; the null
                      // title matches any. It is looked for before the second action, which closes
                      // it.
                      listWhileOpen = FindWindowW(u"ComboLBox", nullptr);
                      row.second(combo);
                    },
                    [&] { selection = SendMessageW(combo, CB_GETCURSEL, 0, 0); }});
  EXPECT_NE(listWhileOpen, HWND{});
  RECT list{};
  // GetWindowRect fails for a handle whose window no longer exists, so this tells a destroyed list
  // from one that is merely hidden.
  EXPECT_FALSE(GetWindowRect(listWhileOpen, &list)) << "the list is gone";
  std::vector<WORD> notifications;
  // The notification code is the high word of wParam; the low word is the control's identifier.
  for (const DialogMessage& command : dialog.Received(WM_COMMAND)) {
    notifications.push_back(HIWORD(command.wParam));
  }
  EXPECT_EQ(notifications, row.notifications);
  EXPECT_EQ(selection, row.selection);
}

// A choice is told by CBN_SELCHANGE before CBN_CLOSEUP. Where the list closes without one,
// CBN_SELCHANGE must be missing altogether.
INSTANTIATE_TEST_SUITE_P(Cases, DroppedList,
                         testing::Values(ListCase{"a tap on an item",
                                                  [](HWND combo) {
                                                    harness::Tap(ItemCentre(combo, 1));
                                                  },
                                                  1,
                                                  {CBN_DROPDOWN, CBN_SELCHANGE, CBN_CLOSEUP}},
                                         ListCase{"a tap outside",
                                                  [](HWND) {
                                                    // A point clear of both the combo box and the list
                                                    // below it.
                                                    harness::Tap(POINT{230, 310});
                                                  },
                                                  CB_ERR,
                                                  {CBN_DROPDOWN, CBN_CLOSEUP}},
                                         ListCase{"Down and Enter",
                                                  [](HWND) {
                                                    // From no selection, the first Down goes to item 0
                                                    // and the second to item 1, which Enter takes. The
                                                    // parent still hears CBN_SELCHANGE once, not once
                                                    // for each key.
                                                    host::scripted::PressKey(VK_DOWN);
                                                    host::scripted::PressKey(VK_DOWN);
                                                    host::scripted::PressKey(VK_RETURN);
                                                  },
                                                  1,
                                                  {CBN_DROPDOWN, CBN_SELCHANGE, CBN_CLOSEUP}},
                                         ListCase{"Escape",
                                                  [](HWND) { host::scripted::PressKey(VK_ESCAPE); },
                                                  CB_ERR,
                                                  {CBN_DROPDOWN, CBN_CLOSEUP}}),
                         tests::RowName{});

// The arrows step through the items of a closed drop-down list, Down and
// Right to the next, Up and Left back, beginning at the first or the last
// while none is selected and stopping at either end; a drop-down with an
// edit field leaves Left and Right to its field.
struct ArrowCase {
  const char* name;
  // The identifier of the combo box in kControls: 15 without an edit field, 16 with one.
  int combo;
  std::vector<UINT> keys;
  LRESULT selection;
  friend void PrintTo(const ArrowCase& row, std::ostream* out) { *out << row.name; }
};

class ClosedListArrows : public message_log::ScriptedBoot,
                         public testing::WithParamInterface<ArrowCase> {};

TEST_P(ClosedListArrows, StepThroughTheItems) {
  const ArrowCase& row = GetParam();
  TestDialog dialog(kControls);
  // Neither an index nor CB_ERR, which is -1, so a last step that did not run cannot pass for an
  // answer.
  LRESULT selection = -2;
  std::vector<std::function<void()>> steps = {[&] {
    const HWND combo = dialog.Item(row.combo);
    for (LPCWSTR text : {u"GPRS", u"CSD", u"Internet"}) {
      SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    // The focus is given without a tap, since a tap would drop the list and the arrows are to work
    // on a closed one.
    SetFocus(combo);
  }};
  // Each key is a step of its own. `key` is captured by value because the steps run after this
  // loop has ended; a reference would be left dangling.
  for (UINT key : row.keys) steps.emplace_back([key] { host::scripted::PressKey(key); });
  steps.emplace_back([&] { selection = SendMessageW(dialog.Item(row.combo), CB_GETCURSEL, 0, 0); });
  RunSteps(dialog, steps);
  EXPECT_EQ(selection, row.selection);
}

// "Right, Right, Left" goes from none to 0, 1 and back to 0, and "Right stops at the last" from
// none to 2 and stays. In the edit field's row two Downs reach 1; if Left and Right moved the
// selection too, it would go on to 0, 1 and 2, so the second Right is what makes the difference
// visible.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClosedListArrows,
    testing::Values(ArrowCase{"Down from none", 15, {VK_DOWN}, 0},
                    ArrowCase{"Right from none", 15, {VK_RIGHT}, 0},
                    ArrowCase{"Up from none", 15, {VK_UP}, 2},
                    ArrowCase{"Left from none", 15, {VK_LEFT}, 2},
                    ArrowCase{"Right, Right, Left", 15, {VK_RIGHT, VK_RIGHT, VK_LEFT}, 0},
                    ArrowCase{"Down, Down, Up", 15, {VK_DOWN, VK_DOWN, VK_UP}, 0},
                    ArrowCase{"Left stops at the first", 15, {VK_RIGHT, VK_LEFT, VK_LEFT}, 0},
                    ArrowCase{"Right stops at the last", 15, {VK_LEFT, VK_RIGHT}, 2},
                    ArrowCase{"an edit field keeps Left and Right",
                              16,
                              {VK_DOWN, VK_DOWN, VK_LEFT, VK_RIGHT, VK_RIGHT},
                              1}),
    tests::RowName{});

// One gesture on the trackbar, which is handed the thumb's centre on the screen, and the
// WM_HSCROLL messages it must cause, in order.
struct TrackCase {
  const char* name;
  std::function<void(POINT thumb)> act;
  std::vector<std::pair<WORD, WORD>> expected;  // code and high word of each WM_HSCROLL
  friend void PrintTo(const TrackCase& row, std::ostream* out) { *out << row.name; }
};

class TrackbarMessages : public message_log::ScriptedBoot,
                         public testing::WithParamInterface<TrackCase> {};

// The range 100 to 300 over 203 pixels: position 200 sits in the middle.
// Only thumb-track and thumb-position carry the position in the high word.
TEST_P(TrackbarMessages, EachMoveTellsItsCodeWithThePositionOnlyForTheThumb) {
  const TrackCase& row = GetParam();
  TestDialog dialog(kControls);
  RunSteps(dialog, {[&] {
             HWND trackbar = dialog.Item(17);
             SendMessageW(trackbar, TBM_SETRANGEMIN, FALSE, 100);
             // With the minimum 100 this makes 203 units over 203 pixels, so a pixel of movement
             // is one unit of position and the expected values can be read off the gestures.
             SendMessageW(trackbar, TBM_SETRANGEMAX, FALSE, 303);
             SendMessageW(trackbar, TBM_SETPOS, TRUE, 200);
             // The row with the arrow keys needs the focus here; the stylus rows do not depend on
             // it.
             SetFocus(trackbar);
             RECT rect{};
             GetWindowRect(trackbar, &rect);
             // The thumb's travel begins 5 pixels inside the control, and position 200 is 100
             // units, thus 100 pixels, past the minimum.
             row.act(POINT{rect.left + 5 + 100, (rect.top + rect.bottom) / 2});
           }});
  std::vector<std::pair<WORD, WORD>> seen;
  for (const DialogMessage& scroll : dialog.Received(WM_HSCROLL)) {
    // OnPositionSlider of the settings dialog reads the same high word as a screen position and
    // ignores a 0, so it relies on the split checked here.
    seen.emplace_back(LOWORD(scroll.wParam), HIWORD(scroll.wParam));
  }
  EXPECT_EQ(seen, row.expected);
}

// Paging and the arrow keys move the thumb too, but their messages carry 0 for the position. Each
// gesture, and each key press, closes with a TB_ENDTRACK of its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrackbarMessages,
    testing::Values(TrackCase{"dragging the thumb",
                              [](POINT thumb) {
                                // Putting the stylus down sends nothing yet. The moves to 10 and
                                // 30 pixels right of the start give 210 and 230, and the 20 pixels
                                // downwards change nothing. Lifting it repeats 230 as
                                // TB_THUMBPOSITION.
                                host::scripted::StylusDown(thumb.x, thumb.y);
                                host::scripted::StylusMove(thumb.x + 10, thumb.y);
                                host::scripted::StylusMove(thumb.x + 30, thumb.y + 20);
                                host::scripted::StylusUp(thumb.x + 30, thumb.y + 20);
                              },
                              {{TB_THUMBTRACK, 210},
                               {TB_THUMBTRACK, 230},
                               {TB_THUMBPOSITION, 230},
                               {TB_ENDTRACK, 0}}},
                    TrackCase{"a tap right of the thumb",
                              [](POINT thumb) { harness::Tap(Offset(thumb, 50, 0)); },
                              {{TB_PAGEDOWN, 0}, {TB_ENDTRACK, 0}}},
                    TrackCase{"a tap left of the thumb",
                              [](POINT thumb) { harness::Tap(Offset(thumb, -50, 0)); },
                              {{TB_PAGEUP, 0}, {TB_ENDTRACK, 0}}},
                    TrackCase{"a tap on the thumb",
                              [](POINT thumb) { harness::Tap(thumb); },
                              {{TB_THUMBPOSITION, 200}, {TB_ENDTRACK, 0}}},
                    TrackCase{
                        "the arrow keys",
                        [](POINT) {
                          // Right and Left are told as TB_LINEDOWN and TB_LINEUP, the same codes
                          // as for a line down and a line up.
                          host::scripted::PressKey(VK_RIGHT);
                          host::scripted::PressKey(VK_LEFT);
                        },
                        {{TB_LINEDOWN, 0}, {TB_ENDTRACK, 0}, {TB_LINEUP, 0}, {TB_ENDTRACK, 0}}}),
    tests::RowName{});

// A tap on the lower arrow of the scroll bar shows the text from its second
// line: what was the second line on the screen is now the first.
TEST_F(DialogControls, TheEditBoxScrollBarMovesTheTextByALine) {
  TestDialog dialog(kControls);
  host::Surface before;
  host::Surface after;
  RECT text{};
  RunSteps(dialog, {[&] {
                      HWND edit = dialog.Item(18);
                      // Five lines are more than the box can show, so there is something to scroll
                      // to.
                      SetWindowTextW(edit, u"one\r\ntwo\r\nthree\r\nfour\r\nfive");
                      GetWindowRect(edit, &text);
                    },
                    [&] {
                      // The picture is taken before the tap of the same step; the one after it
                      // waits for the next step.
                      before = harness::ScreenArea(text);
                      // Four pixels inside the lower right corner lies the scroll bar's lower
                      // arrow.
                      harness::Tap(POINT{text.right - 4, text.bottom - 4});
                    },
                    [&] { after = harness::ScreenArea(text); }});
  const int line = 13;  // the 8-point dialog font's cell at scale 1
  // The 14 columns at the right hold the scroll bar, whose thumb moves with the text and would not
  // match.
  const int width = text.right - text.left - 14;
  int same = 0;
  int compared = 0;
  // The border is skipped at the top, and at the bottom the border and one more line. In a box 49
  // pixels high, y + 13 must stay below 33, so rows 3 to 19 are compared.
  for (int y = 3; y + line < before.height - 3 - line; ++y) {
    for (int x = 2; x < width; ++x) {
      ++compared;
      // Row y after the tap must equal the row one line lower before it. The matches are counted,
      // so that a wrong picture gives one failure instead of one for each pixel.
      same += before.At(x, y + line) == after.At(x, y);
    }
  }
  EXPECT_EQ(same, compared);
  // Two blank pictures would match at every pixel compared above; this demands that the tap
  // changed something.
  EXPECT_NE(before.pixels, after.pixels);
}

}  // namespace
