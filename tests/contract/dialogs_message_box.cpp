// Modal message boxes: on the screen, answered by the stylus, the keys or a
// test, while the program's messages go on.
#include <string>
#include <vector>

#include "host/dialogs/message_box_layout.h"
#include "host/dialogs/message_boxes.h"
#include "host/drawing/screen.h"
#include "host/events/scripted.h"
#include "tests/support/case_names.h"
#include "tests/support/host_locale.h"
#include "tests/support/message_box_screen.h"
#include "tests/support/message_log.h"

namespace {

using message_log::MakeWindow;
using message_log::React;

// Opens real message boxes and answers them through the host's test calls, the stylus, keys or an
// automatic answer. MessageBoxW does not return until the box is answered or a quit ends it, so a
// test sets up the answer first, as a scripted event or an automatic reply, and checks the result
// after the call. The events run from inside the box's own loop, which is why they can inspect the
// open box, photograph the screen or even open a second box.
class MessageBox : public message_log::ScriptedBoot {};

constexpr UINT kWarningYesNo = MB_YESNO | MB_ICONWARNING;
constexpr const char16_t* kQuestion = u"Show the tray icon?";

POINT CentreOf(const RECT& rect) {
  return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// The box's button `id` on the screen, laid out as the box lays it out.
POINT ButtonOnScreen(const std::u16string& text, UINT type, int id) {
  // The text and type must be those given to MessageBoxW, since the button positions depend on
  // them.
  host::message_box::Layout layout = host::message_box::LayOut(text, type);
  for (const host::message_box::Button& button : layout.buttons) {
    if (button.id != id) continue;
    POINT centre = CentreOf(button.rect);
    // Button rectangles are relative to the box's corner, so the box's own position is added to
    // reach screen coordinates.
    return POINT{layout.bounds.left + centre.x, layout.bounds.top + centre.y};
  }
  // This marks the test as failed but does not stop it; the caller goes on with the point 0, 0.
  ADD_FAILURE() << "no button " << id;
  return POINT{};
}

// Looks for one strongly yellow pixel; the right and bottom edges are excluded. White fails on its
// blue part, and an orange such as 0xFF8000 on its green part, which must be above 0xB0.
bool HasWarningYellow(const host::Surface& screen, const RECT& area) {
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      const std::uint32_t pixel = screen.At(x, y);
      const int red = static_cast<int>((pixel >> 16) & 0xFF);
      const int green = static_cast<int>((pixel >> 8) & 0xFF);
      const int blue = static_cast<int>(pixel & 0xFF);
      if (red > 0xE0 && green > 0xB0 && blue < 0x40) return true;
    }
  }
  return false;
}

TEST_F(MessageBox, TicksGoOnWhileItWaitsAndItAnswersThePressedButton) {
  HWND window = MakeWindow("window");
  SetTimer(window, 1, 10000, nullptr);
  std::vector<std::int64_t> ticks;
  React([&ticks](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // The times are kept, not just a count, to show that the ticks come on schedule while the box
    // waits.
    if (message == WM_TIMER) ticks.push_back(host::scripted::Now());
    return std::nullopt;
  });
  // The answer at 35000 comes after the tick at 30000 and before the one due at 40000.
  host::scripted::At(35000, [] {
    EXPECT_TRUE(host::MessageBoxOpen());
    EXPECT_TRUE(host::PressMessageBoxButton(IDNO));
  });

  EXPECT_EQ(MessageBoxW(HWND{}, kQuestion, u" Wenlox", kWarningYesNo), IDNO);

  EXPECT_EQ(ticks, (std::vector<std::int64_t>{10000, 20000, 30000}));
  EXPECT_FALSE(host::MessageBoxOpen());
  ASSERT_EQ(host::MessageBoxesShown().size(), 1u);
  const host::MessageBoxRecord& shown = host::MessageBoxesShown().front();
  EXPECT_EQ(shown.text, kQuestion);
  EXPECT_EQ(shown.caption, u" Wenlox");
  EXPECT_TRUE(shown.captionGiven);
  EXPECT_EQ(shown.type, kWarningYesNo);
  EXPECT_EQ(shown.answer, IDNO);
}

TEST_F(MessageBox, WithoutACaptionItShowsThePlatformsDefault) {
  // With an automatic answer set, the call returns without any scripted event to press a button.
  host::AnswerMessageBoxesWith(IDOK);
  EXPECT_EQ(MessageBoxW(HWND{}, u"text", nullptr, MB_OK), IDOK);

  const host::MessageBoxRecord& shown = host::MessageBoxesShown().front();
  EXPECT_EQ(shown.caption, u"Error");
  EXPECT_FALSE(shown.captionGiven);
}

// The last row asks for Yes, but its type has only the icon flag and so a single OK button, which
// is then the answer.
TEST_F(MessageBox, TheAutomaticAnswerTakesTheDefaultButtonWhereItsOwnIsMissing) {
  struct Case {
    int automatic;
    UINT type;
    int answer;
  };
  const Case cases[] = {
      {IDYES, kWarningYesNo, IDYES},
      {IDNO, kWarningYesNo, IDNO},
      {IDYES, MB_ICONWARNING, IDOK},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.automatic);
    host::AnswerMessageBoxesWith(entry.automatic);
    EXPECT_EQ(MessageBoxW(HWND{}, kQuestion, u"c", entry.type), entry.answer);
  }
}

TEST_F(MessageBox, TheStylusOnAButtonAnswersIt) {
  for (int button : {IDYES, IDNO}) {
    SCOPED_TRACE(button);
    POINT where = ButtonOnScreen(kQuestion, kWarningYesNo, button);
    // The delays count from the present time, because the clock has already moved on when the
    // second button gets its turn.
    host::scripted::After(100, [where] { host::scripted::StylusDown(where.x, where.y); });
    host::scripted::After(200, [where] { host::scripted::StylusUp(where.x, where.y); });
    EXPECT_EQ(MessageBoxW(HWND{}, kQuestion, u"c", kWarningYesNo), button);
  }
}

TEST_F(MessageBox, ReleasingTheStylusOffTheButtonPressesNothing) {
  POINT yes = ButtonOnScreen(kQuestion, kWarningYesNo, IDYES);
  POINT no = ButtonOnScreen(kQuestion, kWarningYesNo, IDNO);
  host::scripted::After(100, [yes] { host::scripted::StylusDown(yes.x, yes.y); });
  host::scripted::After(200, [no] { host::scripted::StylusUp(no.x, no.y); });
  // The release leaves the box open, so something else has to end it. Had the press on Yes
  // counted, the result would be IDYES.
  host::scripted::After(300, [] { host::PressMessageBoxButton(IDNO); });

  EXPECT_EQ(MessageBoxW(HWND{}, kQuestion, u"c", kWarningYesNo), IDNO);
}

TEST_F(MessageBox, EnterAndEscapeAnswerIt) {
  struct Case {
    UINT key;
    UINT type;
    int answer;
  };
  // Enter takes the default button, here the first. The yes/no box has no Cancel button, and
  // Escape answers it with No; a box with OK alone gives IDOK for both keys.
  const Case cases[] = {
      {VK_RETURN, kWarningYesNo, IDYES},
      {VK_ESCAPE, kWarningYesNo, IDNO},
      {VK_RETURN, MB_OK, IDOK},
      {VK_ESCAPE, MB_OK, IDOK},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.key);
    host::scripted::After(100, [&entry] { host::scripted::PressKey(entry.key); });
    EXPECT_EQ(MessageBoxW(HWND{}, kQuestion, u"c", entry.type), entry.answer);
  }
}

TEST_F(MessageBox, ItIsOnTheScreenWithItsWarningIconWhileOpen) {
  host::message_box::Layout layout = host::message_box::LayOut(kQuestion, kWarningYesNo);
  POINT centre = CentreOf(layout.bounds);
  host::Surface before = host::ComposeScreen();
  host::Surface during;
  host::scripted::After(100, [&during] {
    // The picture must be taken before the button is pressed, while the box is still on the
    // screen.
    during = host::ComposeScreen();
    host::PressMessageBoxButton(IDYES);
  });

  MessageBoxW(HWND{}, kQuestion, u"c", kWarningYesNo);
  host::Surface after = host::ComposeScreen();

  ASSERT_EQ(during.width, before.width);
  int changed = 0;
  // Compares one row of pixels through the middle of the box. More than half must differ from the
  // earlier picture, so a stray change would not pass for a box.
  for (int x = layout.bounds.left; x < layout.bounds.right; ++x) {
    changed += during.At(x, centre.y) != before.At(x, centre.y);
  }
  EXPECT_GT(changed, (layout.bounds.right - layout.bounds.left) / 2);
  // Without this check, yellow already on the screen could be taken for the icon.
  EXPECT_FALSE(HasWarningYellow(before, layout.bounds));
  EXPECT_TRUE(HasWarningYellow(during, layout.bounds));
  EXPECT_EQ(after.At(centre.x, centre.y), before.At(centre.x, centre.y));
}

TEST_F(MessageBox, APlainBoxHasNoWarningIcon) {
  host::message_box::Layout layout = host::message_box::LayOut(kQuestion, MB_OK);
  host::Surface during;
  host::scripted::After(100, [&during] {
    during = host::ComposeScreen();
    host::PressMessageBoxButton(IDOK);
  });
  MessageBoxW(HWND{}, kQuestion, u"c", MB_OK);
  EXPECT_FALSE(HasWarningYellow(during, layout.bounds));
}

TEST_F(MessageBox, TheOwnerTakesNoStylusWhileItsBoxIsOpen) {
  // The owner covers the whole 240 by 320 area, so the point tapped near its left edge belongs to
  // it whenever it accepts input.
  HWND owner =
      MakeWindow("owner", WS_POPUP | WS_VISIBLE, HWND{}, WS_EX_TOPMOST, RECT{0, 0, 240, 320});
  host::scripted::After(100, [] { host::scripted::StylusDown(2, 300); });
  host::scripted::After(200, [] { host::scripted::StylusUp(2, 300); });
  host::scripted::After(300, [] { host::PressMessageBoxButton(IDOK); });
  message_log::ClearLog();

  MessageBoxW(owner, u"text", u"c", MB_OK);
  // Only a press follows the closed box, with no release. The count of one below thus means that
  // neither message of the earlier tap reached the owner and that this one did.
  host::scripted::StylusDown(2, 300);
  MSG message;
  while (PeekMessageW(&message, HWND{}, 0, 0, PM_REMOVE)) DispatchMessageW(&message);

  EXPECT_EQ(message_log::Recorded({WM_LBUTTONDOWN, WM_LBUTTONUP}).size(), 1u);
}

TEST_F(MessageBox, AQuitEndsTheBoxAndReachesTheOuterLoop) {
  host::scripted::After(100, [] { PostQuitMessage(4); });

  // No button was pressed, so the result is 0, which is no button's id.
  EXPECT_EQ(MessageBoxW(HWND{}, u"text", u"c", MB_OK), 0);
  EXPECT_FALSE(host::MessageBoxOpen());
  MSG message;
  // GetMessageW returns 0 for the quit message, which proves that the box's loop passed it on with
  // its exit code.
  EXPECT_FALSE(GetMessageW(&message, HWND{}, 0, 0));
  EXPECT_EQ(message.wParam, 4u);
}

TEST_F(MessageBox, PressingFailsWithoutAnOpenBoxOrSuchAButton) {
  EXPECT_FALSE(host::PressMessageBoxButton(IDOK));
  host::scripted::After(100, [] {
    // An OK box has no Yes button. The failed press must leave the box open, or the next one would
    // have nothing to press.
    EXPECT_FALSE(host::PressMessageBoxButton(IDYES));
    EXPECT_TRUE(host::PressMessageBoxButton(IDOK));
  });
  EXPECT_EQ(MessageBoxW(HWND{}, u"text", u"c", MB_OK), IDOK);
}

TEST_F(MessageBox, ABoxOpenedWhileAnotherIsOpenIsAnsweredFirst) {
  std::vector<int> answers;
  host::scripted::After(100, [&answers] {
    // Scheduled before the inner box opens, because the call that opens it blocks this callback.
    host::scripted::After(100, [] { host::PressMessageBoxButton(IDNO); });
    answers.push_back(MessageBoxW(HWND{}, u"inner", u"c", kWarningYesNo));
    // Scheduled only after the inner box has returned, so that this press can meet only the outer
    // one. The inner box opens at 100 and is answered at 200, the outer at 300.
    host::scripted::After(100, [] { host::PressMessageBoxButton(IDOK); });
  });
  answers.push_back(MessageBoxW(HWND{}, u"outer", u"c", MB_OK));

  EXPECT_EQ(answers, (std::vector<int>{IDNO, IDOK}));
  // Records are in order of opening, so the outer box comes first here although its answer comes
  // last.
  ASSERT_EQ(host::MessageBoxesShown().size(), 2u);
  EXPECT_EQ(host::MessageBoxesShown()[0].text, u"outer");
}

// The buttons speak the device's language, the host's locale for messages:
// the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty.
struct LocaleCase {
  const char* name;
  // The three values stand in the order LC_ALL, LC_MESSAGES, LANG, with a null pointer for a
  // variable that is not set.
  harness::LocaleVariables locale;
  std::u16string yes, no, ok;
  friend void PrintTo(const LocaleCase& row, std::ostream* out) { *out << row.name; }
};

class ButtonLanguage : public MessageBox, public testing::WithParamInterface<LocaleCase> {};

TEST_P(ButtonLanguage, TheButtonsFollowTheHostsLocale) {
  const LocaleCase& row = GetParam();
  // This object stays in scope for both boxes, since each box takes its labels from the locale.
  const harness::HostLocale locale(row.locale);
  std::vector<std::u16string> yesNo, ok;
  host::scripted::After(100, [&yesNo] {
    // The labels are read before the press, while the box still shows them.
    yesNo = harness::MessageBoxLabelsShown();
    host::PressMessageBoxButton(IDNO);
  });
  EXPECT_EQ(MessageBoxW(HWND{}, kQuestion, u"c", kWarningYesNo), IDNO);
  host::scripted::After(100, [&ok] {
    ok = harness::MessageBoxLabelsShown();
    host::PressMessageBoxButton(IDOK);
  });
  EXPECT_EQ(MessageBoxW(HWND{}, kQuestion, u"c", MB_OK), IDOK);
  EXPECT_EQ(yesNo, (std::vector<std::u16string>{row.yes, row.no}));
  EXPECT_EQ(ok, (std::vector<std::u16string>{row.ok}));
}

// In the rows that expect Russian, the OK label is spelled with Cyrillic letters that look like
// the Latin ones, so it must not be copied from the English rows. The fourth row also shows that a
// locale name without an encoding is understood.
INSTANTIATE_TEST_SUITE_P(
    Locales, ButtonLanguage,
    testing::Values(
        LocaleCase{"LANG Russian", {nullptr, nullptr, "ru_RU.UTF-8"}, u"Да", u"Нет", u"ОК"},
        LocaleCase{"LC_MESSAGES before LANG",
                   {nullptr, "ru_RU.UTF-8", "en_GB.UTF-8"},
                   u"Да",
                   u"Нет",
                   u"ОК"},
        LocaleCase{"LC_ALL before both",
                   {"en_US.UTF-8", "ru_RU.UTF-8", "ru_RU.UTF-8"},
                   u"Yes",
                   u"No",
                   u"OK"},
        LocaleCase{"an empty LC_ALL counts as unset", {"", nullptr, "ru_RU"}, u"Да", u"Нет", u"ОК"},
        LocaleCase{"LANG C", {nullptr, nullptr, "C"}, u"Yes", u"No", u"OK"},
        LocaleCase{"none set", {nullptr, nullptr, nullptr}, u"Yes", u"No", u"OK"}),
    tests::RowName{});

}  // namespace
