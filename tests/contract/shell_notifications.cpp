// SHNotificationAdd and SHNotificationRemove: a notification is copied and
// shown at once as a bubble under the taskbar, replaced by one of the same
// class and id, gone after its duration or when removed; its HTML body is
// rendered, and a tap on a button "cmd:N" sends command N to the sink.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/drawing/screen.h"
#include "host/drawing/screenshot.h"
#include "host/events/scripted.h"
#include "host/resources/modules.h"
#include "host/shell/shell_records.h"
#include "host/system/utf8.h"
#include "platform/resources.h"
#include "platform/shell.h"
#include "platform/windows.h"
#include "tests/support/bubble_picture.h"
#include "tests/support/case_names.h"
#include "tests/support/message_log.h"
#include "tests/support/scripted_host.h"
#include "wenlox_resources.h"

namespace {

using harness::BubbleText;

constexpr CLSID kClass = {
    0x33765136, 0x8CB9, 0x449A, {0xB0, 0x20, 0x43, 0xED, 0x40, 0x0A, 0xB8, 0xFC}};
// Only the last byte differs from kClass, so telling the two apart takes the whole identifier.
constexpr CLSID kOtherClass = {
    0x33765136, 0x8CB9, 0x449A, {0xB0, 0x20, 0x43, 0xED, 0x40, 0x0A, 0xB8, 0xFD}};

// The statistics bubble's body as the program fills it in, offline.
constexpr char16_t kOfflineBody[] =
    u"<html><body><b>Info offline - </b>&nbsp;&nbsp;<input type=button name='cmd:12' "
    u"value='Hide'><br>day - <b>12</b> kB (in. 10/out. 2) <br>month - <b>1.50</b> MB (in. "
    u"1.00/out. 0.50) <br>total - <b>0.00</b> MB(in. 0.00/out. 0.00) </p><p "
    u"align=center><input type=button name='cmd:10' value='Close'>&nbsp;<input type=button "
    u"name='cmd:11' value='Connect'></body></html>";

class Notifications : public message_log::ScriptedBoot {
 protected:
  void SetUp() override {
    // The base sets up the scripted host first; loading the icon and making the sink window both
    // rely on it.
    ScriptedBoot::SetUp();
    icon_ = LoadIconW(host::LoadModule(kWenloxResources), MAKEINTRESOURCEW(131));
    sink_ = message_log::MakeWindow("sink");
  }

  // The record holds the html pointer itself, so the caller's text must live until
  // SHNotificationAdd has returned. By default it describes a valid notification of ten seconds;
  // the tests change single fields from there.
  SHNOTIFICATIONDATA Record(const char16_t* html, DWORD seconds = 10, DWORD id = 8088) const {
    SHNOTIFICATIONDATA data{};
    data.cbStruct = SHNOTIFICATIONDATA_SIZE;
    data.dwID = id;
    data.npPriority = SHNP_INFORM;
    data.csDuration = seconds;
    data.hicon = icon_;
    data.clsid = kClass;
    data.hwndSink = sink_;
    data.pszHTML = html;
    data.pszTitle = u"Wenlox";
    return data;
  }

  HICON icon_{};
  HWND sink_{};
};

// A function that returns a value cannot use ASSERT, so a wrong count is reported and the code
// goes on to front(), which needs at least one entry. Callers therefore assert that the add
// succeeded first. The reference is into the host's list and is good only while that entry stays
// there.
const host::NotificationRecord& OnlyNotification() {
  EXPECT_EQ(host::Notifications().size(), 1u);
  return host::Notifications().front();
}

TEST_F(Notifications, TheBubbleStandsUnderTheTaskbarWithItsTitleTextAndButtons) {
  const SHNOTIFICATIONDATA data = Record(kOfflineBody);
  ASSERT_EQ(SHNotificationAdd(&data), 0) << "shown at once";
  // The entry is in the list as soon as the add returns; the run lets messages be handled before
  // the bubble's picture is looked at.
  harness::RunUntil(100);
  ASSERT_EQ(host::Notifications().size(), 1u);
  const host::NotificationRecord& shown = OnlyNotification();
  // In this notation bold text stands between asterisks, a button in square brackets, and each
  // laid out line ends with a newline.
  EXPECT_EQ(BubbleText(shown),
            "*Info offline - *  [Hide]\n"
            "day - *12* kB (in. 10/out. 2)\n"
            "month - *1.50* MB (in. 1.00/out. 0.50)\n"
            "total - *0.00* MB(in. 0.00/out. 0.00)\n"
            "[Close] [Connect]\n");
  EXPECT_TRUE(harness::BubbleIsOnScreen(shown));
  RECT bounds{};
  ASSERT_TRUE(GetWindowRect(shown.window, &bounds));
  EXPECT_EQ(bounds.left, 0);
  EXPECT_EQ(bounds.top, host::TaskbarHeight());
  EXPECT_EQ(bounds.right, 240);
  EXPECT_LT(bounds.bottom, 200) << "as tall as its content";
  EXPECT_TRUE(IsWindowVisible(shown.window));
  EXPECT_NE(GetForegroundWindow(), shown.window) << "it does not take the foreground";

  // The centred paragraph's buttons have as much room left as right.
  const auto& buttons = shown.layout.body.buttons;
  ASSERT_EQ(buttons.size(), 3u);
  // The boxes are measured from the body's origin, so the usable width is the screen's 240 less
  // the same margin on both sides.
  const int bodyWidth = 240 - 2 * shown.layout.bodyOrigin.x;
  // Close and Connect share the centred line: the room before Close must equal the room after
  // Connect, give or take the pixel lost when an odd remainder is halved.
  EXPECT_NEAR(buttons[1].box.left, bodyWidth - buttons[2].box.right, 1);
  EXPECT_EQ(buttons[0].box.left > buttons[1].box.left, true) << "Hide follows its text";
}

TEST_F(Notifications, TheRecordAndItsTextsAreCopiedDuringTheCall) {
  std::u16string html = u"<b>first</b> text";
  std::u16string title = u"Title";
  SHNOTIFICATIONDATA data = Record(html.c_str());
  data.pszTitle = title.c_str();
  data.lParam = 77;
  ASSERT_EQ(SHNotificationAdd(&data), 0);
  // Both buffers are overwritten at their old length and the record is cleared before anything is
  // checked. A host that had kept a pointer would now show x and y instead of the first texts.
  html.assign(html.size(), u'x');
  title.assign(title.size(), u'y');
  data = SHNOTIFICATIONDATA{};
  harness::RunUntil(100);
  const host::NotificationRecord& shown = OnlyNotification();
  EXPECT_EQ(BubbleText(shown), "*first* text\n");
  EXPECT_EQ(shown.title, u"Title");
  EXPECT_EQ(shown.id, 8088u);
  EXPECT_EQ(shown.priority, SHNP_INFORM);
  EXPECT_EQ(shown.durationSeconds, 10u);
  EXPECT_EQ(shown.icon, icon_);
  EXPECT_EQ(shown.sink, sink_);
  EXPECT_EQ(shown.lParam, 77);
  EXPECT_TRUE(harness::BubbleIsOnScreen(shown));
}

TEST_F(Notifications, ASecondAddOfTheSameClassAndIdReplacesTheFirst) {
  const SHNOTIFICATIONDATA first = Record(u"first");
  ASSERT_EQ(SHNotificationAdd(&first), 0);
  // The handle is kept before the second add, since the entry that carries it is about to be
  // replaced.
  const HWND firstWindow = OnlyNotification().window;
  const SHNOTIFICATIONDATA second = Record(u"second<br>and more");
  ASSERT_EQ(SHNotificationAdd(&second), 0);
  harness::RunUntil(100);
  EXPECT_FALSE(IsWindow(firstWindow));
  EXPECT_EQ(BubbleText(OnlyNotification()), "second\nand more\n");
  EXPECT_TRUE(harness::BubbleIsOnScreen(OnlyNotification()));

  // One record differs only in its id, the other only in its class. Neither replaces anything, so
  // they join the second notification and make three.
  SHNOTIFICATIONDATA otherId = Record(u"other id", 10, 8089);
  SHNOTIFICATIONDATA otherClass = Record(u"other class");
  otherClass.clsid = kOtherClass;
  ASSERT_EQ(SHNotificationAdd(&otherId), 0);
  ASSERT_EQ(SHNotificationAdd(&otherClass), 0);
  EXPECT_EQ(host::Notifications().size(), 3u);
}

TEST_F(Notifications, TheBubbleGoesWhenItsDurationIsOver) {
  const host::Surface before = host::ComposeScreen();
  const SHNOTIFICATIONDATA data = Record(kOfflineBody, 10);
  ASSERT_EQ(SHNotificationAdd(&data), 0);
  const HWND window = OnlyNotification().window;
  // The ten seconds are bracketed, not hit exactly: at 9900 ms the bubble must still be there, at
  // 10100 ms it must be gone.
  harness::RunUntil(9900);
  EXPECT_EQ(host::Notifications().size(), 1u);
  EXPECT_NE(host::ComposeScreen().pixels, before.pixels);
  harness::RunUntil(10100);
  EXPECT_TRUE(host::Notifications().empty());
  EXPECT_FALSE(IsWindow(window));
  // The screen under the bubble has to be drawn again as it was, not just the entry dropped.
  EXPECT_EQ(host::ComposeScreen().pixels, before.pixels);
  EXPECT_NE(SHNotificationRemove(&kClass, 8088), 0) << "nothing left to remove";
}

TEST_F(Notifications, OfNoDurationItStaysUntilRemoved) {
  // A duration of 0 means no time limit, not an immediate end.
  const SHNOTIFICATIONDATA data = Record(u"stays", 0);
  ASSERT_EQ(SHNotificationAdd(&data), 0);
  // An empty step one hour in gives the scripted clock something to reach, far beyond the ten
  // seconds of the other records.
  host::scripted::At(3'600'000, [] {});
  harness::RunUntil(3'600'000);
  EXPECT_EQ(host::Notifications().size(), 1u);
}

TEST_F(Notifications, RemovingWithNothingShownAnswersFailureAndIsRecorded) {
  EXPECT_NE(SHNotificationRemove(&kClass, 8088), 0);
  EXPECT_NE(SHNotificationRemove(&kClass, 8088), 0);
  ASSERT_EQ(host::NotificationRemovals().size(), 2u);
  EXPECT_EQ(host::NotificationRemovals()[0].id, 8088u);
  EXPECT_EQ(host::NotificationRemovals()[0].notificationClass.Data4[7], 0xFC);
  EXPECT_FALSE(host::NotificationRemovals()[0].wasShown);
  // A null class is an invalid argument, a different answer from merely finding nothing.
  EXPECT_EQ(SHNotificationRemove(nullptr, 8088), static_cast<LONG>(E_INVALIDARG));
}

TEST_F(Notifications, AShownNotificationIsRemovedWithItsBubble) {
  const host::Surface before = host::ComposeScreen();
  const SHNOTIFICATIONDATA data = Record(kOfflineBody);
  ASSERT_EQ(SHNotificationAdd(&data), 0);
  const HWND bubble = OnlyNotification().window;

  EXPECT_NE(SHNotificationRemove(&kOtherClass, 8088), 0) << "another class";
  EXPECT_NE(SHNotificationRemove(&kClass, 8089), 0) << "another id";
  EXPECT_TRUE(IsWindow(bubble));
  EXPECT_EQ(SHNotificationRemove(&kClass, 8088), 0);
  EXPECT_FALSE(IsWindow(bubble));
  EXPECT_TRUE(host::Notifications().empty());
  EXPECT_NE(SHNotificationRemove(&kClass, 8088), 0) << "gone already";
  // The window is gone at once, but the picture is compared only after the messages have run, so
  // that what it covered can be repainted.
  harness::RunUntil(100);
  EXPECT_EQ(host::ComposeScreen().pixels, before.pixels);

  // Four calls were made after the add, and the two that matched nothing are logged too; only
  // entry 2 found its notification.
  ASSERT_EQ(host::NotificationRemovals().size(), 4u);
  EXPECT_TRUE(host::NotificationRemovals()[2].wasShown);
  EXPECT_FALSE(host::NotificationRemovals()[3].wasShown);
}

TEST_F(Notifications, ARecordThatCannotBeTakenShowsNothing) {
  SHNOTIFICATIONDATA data = Record(u"text");
  // The size must match exactly: one byte too few and one too many are both refused. The rest of
  // the record stays valid, so the size alone is the reason.
  for (const DWORD size : {DWORD{56}, SHNOTIFICATIONDATA_SIZE - 1, SHNOTIFICATIONDATA_SIZE + 1}) {
    data.cbStruct = size;
    EXPECT_EQ(SHNotificationAdd(&data), static_cast<LONG>(E_INVALIDARG)) << size;
  }
  EXPECT_EQ(SHNotificationAdd(nullptr), static_cast<LONG>(E_INVALIDARG));
  EXPECT_TRUE(host::Notifications().empty());
}

TEST_F(Notifications, ATapOnAButtonNamedCmdSendsItsCommandToTheSink) {
  const SHNOTIFICATIONDATA data = Record(
      u"<input type=button name='cmd:12' value='Hide'> <input type=button name='help' "
      u"value='Help'> <input type=button name='cmd:70000' value='Far'> <input type=button "
      u"name='cmd:10' value='Close'>");
  ASSERT_EQ(SHNotificationAdd(&data), 0);
  harness::RunUntil(100);
  const host::NotificationRecord& shown = OnlyNotification();
  // Looks up the button by its label now, and queues a press at atMs and a lift 100 ms later. The
  // default lift of {-1, -1} stands for the place of the press. The ASSERT leaves only this
  // lambda, so a missing button fails the test but the other taps are still queued.
  const auto tap = [&](std::int64_t atMs, const char16_t* label, POINT lift = {-1, -1}) {
    const POINT at = harness::BubbleButtonOnScreen(shown, label);
    ASSERT_GE(at.x, 0) << "no button";
    if (lift.x < 0) lift = at;
    host::scripted::At(atMs, [at] { host::scripted::StylusDown(at.x, at.y); });
    host::scripted::At(atMs + 100, [lift] { host::scripted::StylusUp(lift.x, lift.y); });
  };
  tap(1000, u"Hide");
  tap(2000, u"Help");                  // no command in its name
  tap(3000, u"Far");                   // beyond the command identifiers
  tap(4000, u"Close", POINT{5, 300});  // lifted away from the button
  tap(5000, u"Close");
  // The taps are only queued so far. Clearing here drops what the windows received while the
  // bubble was being set up, and loses none of the commands.
  message_log::ClearLog();
  harness::RunUntil(6000);
  const std::vector<message_log::Received> commands = message_log::Recorded({WM_COMMAND});
  // Five taps give two commands, 12 from Hide and 10 from the last tap on Close. The 70000 must
  // not arrive cut down to 16 bits, which would be 4464, and a press that is lifted elsewhere does
  // not count.
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].window, sink_);
  EXPECT_EQ(commands[0].wParam, 12u);
  EXPECT_EQ(commands[0].lParam, 0);
  EXPECT_EQ(commands[1].wParam, 10u);
  // Sending a command does not close the bubble, not even for the button labelled Close.
  EXPECT_EQ(host::Notifications().size(), 1u) << "the sink decides what a command does";
}

TEST_F(Notifications, ABodyTallerThanTheScreenEndsAtItsBottom) {
  std::u16string html;
  // A thousand lines are far more than the 320 rows of the screen can hold.
  for (int line = 0; line < 1000; ++line) html += u"line<br>";
  const SHNOTIFICATIONDATA data = Record(html.c_str());
  ASSERT_EQ(SHNotificationAdd(&data), 0);
  harness::RunUntil(100);
  const host::NotificationRecord& shown = OnlyNotification();
  EXPECT_EQ(shown.layout.bounds.bottom, 320);
  const auto& texts = shown.layout.body.texts;
  ASSERT_GT(texts.size(), 10u);
  // The layout stops at the screen's bottom instead of placing all thousand lines. The bounds are
  // loose, so the exact height of a line does not matter.
  EXPECT_LT(texts.size(), 30u) << "only the lines that begin on the screen";
  EXPECT_TRUE(harness::BubbleIsOnScreen(shown));
}

// The expected text is UTF-8 in the notation of BubbleText, with asterisks for bold and brackets
// for buttons.
struct BodyCase {
  const char* name;
  std::u16string html;
  std::string shown;
  friend void PrintTo(const BodyCase& row, std::ostream* out) { *out << row.name; }
};

class Body : public Notifications, public testing::WithParamInterface<BodyCase> {};

// Malformed HTML is never refused: each row must be accepted with 0 and leave one notification on
// show, even where the body is empty and no line is laid out.
TEST_P(Body, ShowsWhatCouldBeRead) {
  const SHNOTIFICATIONDATA data = Record(GetParam().html.c_str());
  ASSERT_EQ(SHNotificationAdd(&data), 0);
  harness::RunUntil(100);
  const host::NotificationRecord& shown = OnlyNotification();
  EXPECT_EQ(BubbleText(shown), GetParam().shown);
  EXPECT_TRUE(harness::BubbleIsOnScreen(shown));
  const int bodyWidth = 240 - 2 * shown.layout.bodyOrigin.x;
  // Beyond the text itself, no piece and no button may reach past the right margin; this is what
  // the wrapping rows put to the test.
  for (const auto& text : shown.layout.body.texts) EXPECT_LE(text.box.right, bodyWidth);
  for (const auto& button : shown.layout.body.buttons) EXPECT_LE(button.box.right, bodyWidth);
}

// Runs of white space shrink to one space and vanish at the ends of a line, while each &nbsp; is
// kept. An unknown entity stays as written, and an unpaired surrogate becomes U+FFFD, the bytes EF
// BF BD; its literal is split because the b after \xBD would be read as another hex digit. Lines
// break at spaces, but a word too wide for the line is cut: 60 letters w in bold give 28, 28 and
// 4, each piece still bold.
INSTANTIATE_TEST_SUITE_P(
    Html, Body,
    testing::Values(
        BodyCase{"plain text", u"just words", "just words\n"}, BodyCase{"nothing", u"", ""},
        BodyCase{"white space", u"  a \n\t b  <br>  c ", "a b\nc\n"},
        BodyCase{"entities", u"a&nbsp;&nbsp;b &amp; &lt;c&gt; &#1046;&bogus;",
                 "a  b & <c> Ж&bogus;\n"},
        // A paragraph ends the bold around it, and a stray </p> is an empty
        // paragraph, as HTML parsers have it.
        BodyCase{"unclosed bold", u"<b>bold <p>not bold", "*bold*\nnot bold\n"},
        BodyCase{"stray end tags", u"one</p></b></div>two", "one\ntwo\n"},
        BodyCase{"paragraphs and breaks", u"<p>one</p><p>two<br>three</p>", "one\ntwo\nthree\n"},
        BodyCase{"hidden parts", u"<head><title>t</title></head><script>x()</script>seen",
                 "seen\n"},
        BodyCase{"an input that is no button", u"<input type=text value='field'>x", "x\n"},
        BodyCase{"a button without a value", u"<input type=button name='cmd:10'>", "[]\n"},
        BodyCase{"unpaired surrogates", std::u16string(u"a") + char16_t{0xD800} + u"b",
                 "a\xEF\xBF\xBD"
                 "b\n"},
        BodyCase{"a line that wraps",
                 u"the quick brown fox jumps over the lazy dog and runs far away into the "
                 u"forest",
                 "the quick brown fox jumps over the lazy dog and\nruns far away into the "
                 "forest\n"},
        BodyCase{"a word wider than the line", u"<b>" + std::u16string(60, u'w') + u"</b>",
                 "*" + std::string(28, 'w') + "*\n*" + std::string(28, 'w') + "*\n*" +
                     std::string(4, 'w') + "*\n"},
        BodyCase{"markup that is no markup", u"<<<>>> </ <!-- unended", ">>>\n"}),
    tests::RowName{});

}  // namespace
