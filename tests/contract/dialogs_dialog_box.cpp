// Modal dialogs from templates: the dialog manager's loop, its endings and
// its items, as the settings dialog relies on them.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "host/events/scripted.h"
#include "host/resources/modules.h"
#include "host/windowing/device_windows.h"
#include "platform/control_messages.h"
#include "platform/resources.h"
#include "tests/support/case_names.h"
#include "tests/support/message_log.h"
#include "tests/support/test_dialog.h"

namespace {

using harness::DialogMessage;
using harness::TestDialog;

// Builds modal dialogs from resource script text and checks how they end, who gets input and focus
// meanwhile, and how their item functions read and write text. A test installs a reaction,
// schedules outside events on the scripted clock where it needs them, and then calls Run, which
// blocks until the dialog has ended. Reactions leave what they saw in locals captured by
// reference, and the expectations read these after Run. Reactions and events must therefore be in
// place before Run.
class DialogBox : public message_log::ScriptedBoot {};

// The buttons carry the ids 1000 and 1001, not IDOK and IDCANCEL, so a command with IDCANCEL in
// these tests comes from the dialog manager and not from the template's Cancel button. The tests
// look items up by the ids 10 and 11.
constexpr char kSmallDialog[] = R"(
1 DIALOG 0, 0, 156, 100
STYLE DS_SETFONT | WS_POPUP | WS_CAPTION
CAPTION "Small"
FONT 8, "MS Shell Dlg"
BEGIN
    LTEXT           "Name",10,7,7,40,8
    EDITTEXT        11,50,7,99,12,ES_MULTILINE | ES_READONLY
    PUSHBUTTON      "OK",1000,99,80,50,12
    PUSHBUTTON      "Cancel",1001,40,80,50,12
END
)";

// The value after this one is in use too, as the second message of the first test.
constexpr UINT kFirstPost = WM_USER + 1;

// EndDialog ends the loop once the message that called it is handled: the
// procedure's work after the call still happens, and a message queued
// behind it never reaches the dialog.
TEST_F(DialogBox, EndDialogReturnsAfterTheCurrentMessage) {
  TestDialog dialog(kSmallDialog);
  std::vector<std::string> steps;
  dialog.React([&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<BOOL> {
    // Both messages are posted before the dialog's loop handles either, so the second is already
    // waiting in the queue when the first one calls EndDialog.
    if (message == WM_INITDIALOG) {
      PostMessageW(window, kFirstPost, 0, 0);
      PostMessageW(window, kFirstPost + 1, 0, 0);
    }
    if (message == kFirstPost) {
      EndDialog(window, 7);
      // Recorded after the call, this step shows that EndDialog returns to the procedure instead
      // of leaving it.
      steps.push_back("after EndDialog");
    }
    if (message == kFirstPost + 1) steps.push_back("second message");
    return std::nullopt;
  });
  EXPECT_EQ(dialog.Run(), 7);
  EXPECT_EQ(steps, (std::vector<std::string>{"after EndDialog"}));
  EXPECT_FALSE(IsWindow(dialog.window()));
}

TEST_F(DialogBox, TheOwnersTimerKeepsTickingWhileItIsOpen) {
  HWND owner = message_log::MakeWindow("owner", WS_POPUP | WS_VISIBLE);
  SetTimer(owner, 1, 10000, nullptr);
  TestDialog dialog(kSmallDialog);
  // The end falls between two ticks: with a period of 10000 the timer fires at 10000, 20000 and
  // 30000, and the fourth tick at 40000 would come too late. Hence the three ticks expected below.
  host::scripted::At(35000, [&] { EndDialog(dialog.window(), 1); });
  EXPECT_EQ(dialog.Run(owner), 1);
  std::vector<std::int64_t> ticks;
  for (const message_log::Received& received : message_log::Recorded({WM_TIMER})) {
    // The log holds the timer messages of every recorded window, so only the owner's are counted.
    if (received.window == owner) ticks.push_back(static_cast<std::int64_t>(received.wParam));
  }
  EXPECT_EQ(ticks.size(), 3u);
}

TEST_F(DialogBox, TheOwnerTakesNoInputWhileItIsOpenAndGetsItBackAfter) {
  HWND owner =
      message_log::MakeWindow("owner", WS_POPUP | WS_VISIBLE, HWND{}, 0, {0, 200, 240, 320});
  TestDialog dialog(kSmallDialog);
  // The point lies inside the owner's rectangle, which spans 0 to 240 across and 200 to 320 down.
  // The same point is tapped again once the dialog is gone, so the two taps differ only in whether
  // the dialog is open.
  host::scripted::At(1000, [] { harness::Tap(POINT{120, 300}); });
  host::scripted::At(2000, [&] { EndDialog(dialog.window(), 1); });
  dialog.Run(owner);
  // This must be checked before the second tap is scheduled. The log is not cleared in between, so
  // the final count of one covers both taps and belongs to the later one.
  EXPECT_TRUE(message_log::Recorded({WM_LBUTTONDOWN}).empty());
  EXPECT_EQ(GetForegroundWindow(), owner);
  // The clock has already reached 2000 when Run returns, so the new events are set relative to the
  // present time.
  host::scripted::At(host::scripted::Now() + 1000, [] { harness::Tap(POINT{120, 300}); });
  // Closing the owner is what ends the loop below: the default handling of WM_CLOSE destroys the
  // window, and IsWindow is tested before GetMessageW could block again.
  host::scripted::At(host::scripted::Now() + 2000,
                     [owner] { PostMessageW(owner, WM_CLOSE, 0, 0); });
  MSG message;
  while (IsWindow(owner) && GetMessageW(&message, HWND{}, 0, 0)) DispatchMessageW(&message);
  EXPECT_EQ(message_log::Recorded({WM_LBUTTONDOWN}).size(), 1u);
}

TEST_F(DialogBox, DestroyingTheOwnerEndsItWithZero) {
  HWND owner = message_log::MakeWindow("owner", WS_POPUP | WS_VISIBLE);
  TestDialog dialog(kSmallDialog);
  // The dialog's own loop dispatches this message to the owner. Destroying an owner destroys the
  // windows it owns, so the dialog goes without any call to EndDialog, and its result is 0.
  host::scripted::At(1000, [owner] { PostMessageW(owner, WM_CLOSE, 0, 0); });
  EXPECT_EQ(dialog.Run(owner), 0);
  EXPECT_FALSE(IsWindow(owner));
  EXPECT_FALSE(IsWindow(dialog.window()));
}

TEST_F(DialogBox, AQuitMessageEndsItAndIsPassedOn) {
  TestDialog dialog(kSmallDialog);
  // The dialog's loop is the one that meets the quit message. It has to post it again after ending
  // the dialog, or the program's outer loop would never learn of it.
  host::scripted::At(1000, [] { PostQuitMessage(3); });
  EXPECT_EQ(dialog.Run(), 0);
  MSG message{};
  // Peeking does not block, so a quit message that was swallowed fails the test here instead of
  // hanging it.
  ASSERT_TRUE(PeekMessageW(&message, HWND{}, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_QUIT);
  EXPECT_EQ(message.wParam, 3u);
}

TEST_F(DialogBox, WmInitDialogCarriesTheParameterAndTrueGivesTheFirstTabStopTheFocus) {
  for (BOOL answer : {TRUE, FALSE}) {
    SCOPED_TRACE(answer);
    TestDialog dialog(kSmallDialog);
    HWND focusAtStart{};
    HWND edit{};
    dialog.React([&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<BOOL> {
      if (message == WM_INITDIALOG) {
        edit = GetDlgItem(window, 11);
        // The answer to WM_INITDIALOG decides the focus, so the focus can be read only after the
        // procedure has returned. The posted message is handled later, from the loop.
        PostMessageW(window, kFirstPost, 0, 0);
        return answer;
      }
      if (message == kFirstPost) {
        focusAtStart = GetFocus();
        EndDialog(window, 1);
      }
      return std::nullopt;
    });
    dialog.Run(HWND{}, 42);
    const std::vector<DialogMessage> init = dialog.Received(WM_INITDIALOG);
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0].lParam, 42);
    // The edit box is the first control with WS_TABSTOP.
    EXPECT_EQ(init[0].wParam, static_cast<WPARAM>(edit));
    // After TRUE the dialog manager focuses the edit box. FALSE means that the procedure has
    // placed the focus itself; this one has not, so no window has it.
    EXPECT_EQ(focusAtStart, answer ? edit : HWND{});
  }
}

// Without a handler of its own, a close request reaches the procedure again
// as the command IDCANCEL, and the dialog stays until it ends itself.
TEST_F(DialogBox, AnUnhandledCloseRequestBecomesIdCancel) {
  TestDialog dialog(kSmallDialog);
  dialog.React([&](HWND window, UINT message, WPARAM wParam, LPARAM) -> std::optional<BOOL> {
    if (message == WM_INITDIALOG) PostMessageW(window, WM_CLOSE, 0, 0);
    // The low word of wParam is the id and the high word the notification code, so the id must be
    // taken out before it is compared.
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) EndDialog(window, 2);
    return std::nullopt;
  });
  EXPECT_EQ(dialog.Run(), 2);
  const std::vector<DialogMessage> commands = dialog.Received(WM_COMMAND);
  ASSERT_EQ(commands.size(), 1u);
  // The last parameter is 0 because no control sent the command; a real button would put its
  // window there.
  EXPECT_EQ(commands[0], (DialogMessage{WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0}));
}

// A dialog resource cut short in its last control: the template is read no
// further than the resource, and refused.
TEST_F(DialogBox, ADamagedTemplateIsRefused) {
  const std::vector<unsigned char> whole = harness::CompileDialog(kSmallDialog);
  // Dropping the last 6 bytes leaves the header and the earlier controls whole, so the damage
  // shows only when the last item is read.
  const std::vector<unsigned char> cut(whole.begin(), whole.end() - 6);
  const host::Resource resource{
      {host::kResourceTypeDialog, nullptr}, {1, nullptr}, cut.data(), cut.size()};
  const host::ResourceModule module{&resource, 1};  // kept by the device until power-off
  const HINSTANCE instance = host::LoadModule(module);
  HGLOBAL loaded = LoadResource(instance, FindResourceW(instance, MAKEINTRESOURCEW(1), RT_DIALOG));
  const auto* dialogTemplate = static_cast<LPCDLGTEMPLATEW>(LockResource(loaded));
  // The cut resource is still found and locked; it is refused only when a dialog is made from it.
  ASSERT_NE(dialogTemplate, nullptr);
  // The result is -1 for a dialog that could not be created, as distinct from the 0 of one that
  // was closed without EndDialog. No procedure is needed, as none is ever called.
  EXPECT_EQ(DialogBoxIndirectParamW(instance, dialogTemplate, HWND{}, nullptr, 0), -1);
}

// One row gives the size passed in, terminator included, and the expected text and count,
// terminator excluded. The printer lets a failure name its row.
struct TextCase {
  const char* name;
  int maxCount;
  std::u16string copied;
  UINT answer;
  friend void PrintTo(const TextCase& row, std::ostream* out) { *out << row.name; }
};

class DialogItemText : public message_log::ScriptedBoot,
                       public testing::WithParamInterface<TextCase> {};

// At most maxCount units with the terminator, as the settings dialog reads
// a target of at most 30.
TEST_P(DialogItemText, GetDlgItemTextWCopiesAtMostTheGivenUnitsWithTheTerminator) {
  const TextCase& row = GetParam();
  TestDialog dialog(kSmallDialog);
  std::u16string copied;
  UINT answer = 0;
  dialog.React([&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<BOOL> {
    if (message != WM_INITDIALOG) return std::nullopt;
    SetDlgItemTextW(window, 11, u"Internet");
    char16_t buffer[17] = {};
    // Sixteen marks and a final zero: the largest size in the rows is 16, so the last unit stays
    // zero and the buffer can always be read as a string. If a size of 8 gave no terminator, the
    // text would read "Interne" followed by marks and not match.
    std::fill(std::begin(buffer), std::end(buffer) - 1, u'#');
    answer = GetDlgItemTextW(window, 11, buffer, row.maxCount);
    copied = buffer;
    EndDialog(window, 1);
    return TRUE;
  });
  dialog.Run();
  EXPECT_EQ(answer, row.answer);
  // With a size of 0 there is no room even for a terminator, so only the returned count is
  // checked.
  if (row.maxCount > 0) {
    EXPECT_EQ(copied, row.copied);
  }
}

// "Internet" has 8 units and needs 9 with its terminator. A size of 8 therefore copies 7, and a
// size of 1 leaves just the terminator and a count of 0.
INSTANTIATE_TEST_SUITE_P(Cases, DialogItemText,
                         testing::Values(TextCase{"room for all", 16, u"Internet", 8},
                                         TextCase{"exactly enough", 9, u"Internet", 8},
                                         TextCase{"one unit short", 8, u"Interne", 7},
                                         TextCase{"only the terminator", 1, u"", 0},
                                         TextCase{"no room", 0, u"", 0}),
                         tests::RowName{});

// The value is compared as unsigned even in the signed rows, so negative numbers are written as
// their 32-bit two's complement.
struct NumberCase {
  const char* name;
  std::u16string text;
  BOOL isSigned;
  UINT value;
  BOOL translated;
  friend void PrintTo(const NumberCase& row, std::ostream* out) { *out << row.name; }
};

class DialogItemNumber : public message_log::ScriptedBoot,
                         public testing::WithParamInterface<NumberCase> {};

// The number begins after the spaces and ends at the first unit that is
// no digit; no digit, or a number beyond 32 bits, is none.
TEST_P(DialogItemNumber, GetDlgItemIntReadsTheDigitsOfTheText) {
  const NumberCase& row = GetParam();
  TestDialog dialog(kSmallDialog);
  // No row expects 12345, or 2 for the flag, so an output left unwritten fails the comparison.
  UINT value = 12345;
  BOOL translated = 2;
  dialog.React([&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<BOOL> {
    if (message != WM_INITDIALOG) return std::nullopt;
    SetDlgItemTextW(window, 11, row.text.c_str());
    // The flag is what tells the text "0" from a text without a number, since the value is 0 for
    // both.
    value = GetDlgItemInt(window, 11, &translated, row.isSigned);
    EndDialog(window, 1);
    return TRUE;
  });
  dialog.Run();
  EXPECT_EQ(value, row.value);
  EXPECT_EQ(translated, row.translated);
}

// The limits are tested from both sides: 4294967295 is the last unsigned value and 4294967296 is
// refused, while 2147483648 is already too large when read as signed. Unsigned reading does not
// accept the minus, so "-5" has no digit first.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialogItemNumber,
    testing::Values(NumberCase{"digits", u"4096", FALSE, 4096, TRUE},
                    NumberCase{"zero", u"0", FALSE, 0, TRUE},
                    NumberCase{"spaces before", u"  75", FALSE, 75, TRUE},
                    NumberCase{"ends at a letter", u"12ab", FALSE, 12, TRUE},
                    NumberCase{"empty", u"", FALSE, 0, FALSE},
                    NumberCase{"no digit first", u"x12", FALSE, 0, FALSE},
                    NumberCase{"the largest", u"4294967295", FALSE, 4294967295u, TRUE},
                    NumberCase{"beyond 32 bits", u"4294967296", FALSE, 0, FALSE},
                    NumberCase{"a minus unsigned", u"-5", FALSE, 0, FALSE},
                    NumberCase{"a minus signed", u"-5", TRUE, static_cast<UINT>(-5), TRUE},
                    NumberCase{"the smallest signed", u"-2147483648", TRUE, 0x80000000u, TRUE},
                    NumberCase{"beyond signed", u"2147483648", TRUE, 0, FALSE}),
    tests::RowName{});

TEST_F(DialogBox, SetDlgItemIntWritesTheNumberInDecimal) {
  TestDialog dialog(kSmallDialog);
  std::vector<std::u16string> texts;
  dialog.React([&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<BOOL> {
    if (message != WM_INITDIALOG) return std::nullopt;
    // The same bits appear with both flags: -42 read as unsigned is 4294967296 - 42 = 4294967254.
    for (const auto& [value, isSigned] :
         {std::pair{4194303u, FALSE}, std::pair{0u, FALSE}, std::pair{static_cast<UINT>(-42), TRUE},
          std::pair{static_cast<UINT>(-42), FALSE}}) {
      SetDlgItemInt(window, 11, value, isSigned);
      char16_t text[16] = {};
      GetDlgItemTextW(window, 11, text, 16);
      texts.emplace_back(text);
    }
    EndDialog(window, 1);
    return TRUE;
  });
  dialog.Run();
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"4194303", u"0", u"-42", u"4294967254"}));
}

TEST_F(DialogBox, AnUnknownItemIsNoneWithItsError) {
  TestDialog dialog(kSmallDialog);
  HWND unknown{};
  DWORD error = 0;
  dialog.React([&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<BOOL> {
    if (message != WM_INITDIALOG) return std::nullopt;
    // The error is cleared first so that the code read afterwards must come from this lookup. It
    // is read before EndDialog, which could change it.
    SetLastError(0);
    unknown = GetDlgItem(window, 999);
    error = GetLastError();
    EndDialog(window, 1);
    return TRUE;
  });
  dialog.Run();
  EXPECT_EQ(unknown, HWND{});
  EXPECT_EQ(error, ERROR_CONTROL_ID_NOT_FOUND);
}

// The base units are those that place a template's controls: the label
// at 7, 7 and 40 by 8 units lies 11 pixels in from the dialog's corner, 60
// by 13 pixels.
TEST_F(DialogBox, TheBaseUnitsAreThoseThatPlaceTheControls) {
  TestDialog dialog(kSmallDialog);
  RECT dialogRect{};
  RECT label{};
  dialog.React([&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<BOOL> {
    if (message != WM_INITDIALOG) return std::nullopt;
    GetWindowRect(window, &dialogRect);
    GetWindowRect(GetDlgItem(window, 10), &label);
    EndDialog(window, 1);
    return TRUE;
  });
  dialog.Run();
  const LONG units = GetDialogBaseUnits();
  EXPECT_EQ(LOWORD(static_cast<DWORD>(units)), 6);
  EXPECT_EQ(HIWORD(static_cast<DWORD>(units)), 13);
  // A horizontal unit is a quarter of the base width and a vertical one an eighth of the base
  // height, rounded to the nearest pixel by adding half the divisor: (42 + 2) / 4 = 11 and (91 +
  // 4) / 8 = 11. The expected top includes no height for the caption.
  EXPECT_EQ(label.left - dialogRect.left, (7 * 6 + 2) / 4);
  EXPECT_EQ(label.top - dialogRect.top, (7 * 13 + 4) / 8);
  EXPECT_EQ(label.right - label.left, 40 * 6 / 4);
  EXPECT_EQ(label.bottom - label.top, 8 * 13 / 8);
}

struct EndedCase {
  const char* name;
  bool procedureEndsOnCancel;  // the procedure calls EndDialog(42) for IDCANCEL
  int result;

  friend void PrintTo(const EndedCase& row, std::ostream* out) { *out << row.name; }
};

class EndedProgram : public DialogBox, public testing::WithParamInterface<EndedCase> {};

// Ending the program (as a termination signal does) closes an open dialog
// as its close request: the procedure hears IDCANCEL, and a dialog that it
// does not end then ends with IDCANCEL all the same.
TEST_P(EndedProgram, ClosesTheDialogAsItsCloseRequest) {
  TestDialog dialog(kSmallDialog);
  const bool endsOnCancel = GetParam().procedureEndsOnCancel;
  dialog.React(
      [endsOnCancel](HWND window, UINT message, WPARAM wParam, LPARAM) -> std::optional<BOOL> {
        if (message != WM_COMMAND || LOWORD(wParam) != IDCANCEL || !endsOnCancel)
          return std::nullopt;
        EndDialog(window, 42);
        return TRUE;
      });
  host::scripted::At(1000, [] { host::EndProgram(); });
  EXPECT_EQ(dialog.Run(), GetParam().result);
  // Counted before the second Run, which brings another close request.
  EXPECT_EQ(dialog.Received(WM_COMMAND).size(), 1u);
  EXPECT_EQ(LOWORD(dialog.Received(WM_COMMAND).front().wParam), IDCANCEL);
  // Nothing is scheduled for this dialog. In the row that expects 42, only the procedure gives
  // that result, so it must have heard IDCANCEL again.
  EXPECT_EQ(dialog.Run(), GetParam().result) << "one opened afterwards ends at once";
}

INSTANTIATE_TEST_SUITE_P(Rows, EndedProgram,
                         testing::Values(EndedCase{"the procedure ends it", true, 42},
                                         EndedCase{"the procedure lets it be", false, IDCANCEL}),
                         tests::RowName{});

}  // namespace
