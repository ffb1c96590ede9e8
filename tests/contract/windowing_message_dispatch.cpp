// Posting, sending, retrieving and dispatching messages; paints; input.
#include "host/drawing/window_access.h"
#include "host/events/scripted.h"
#include "host/windowing/paint_state.h"
#include "tests/support/message_log.h"

namespace {

using message_log::MakeWindow;
using message_log::React;
using message_log::Recorded;
using message_log::SequenceIs;

// Posted messages and scripted input wait in the queue until a test retrieves them, so nothing
// posted shows up in the log before that. Sent messages and UpdateWindow bypass the queue.
class MessageDispatch : public message_log::ScriptedBoot {};

// Dispatches until nothing can be retrieved any more.
void DispatchWaitingMessages() {
  MSG message;
  // PeekMessageW returns false on an empty queue, where GetMessageW would wait. The loop ends only
  // if WM_PAINT handling validates the window; a window left invalid would keep producing paints.
  while (PeekMessageW(&message, HWND{}, 0, 0, PM_REMOVE)) {
    // Must come before the dispatch: it is what turns a key press into the WM_CHAR that the key
    // test expects between key down and key up.
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

TEST_F(MessageDispatch, PostingQueuesAndSendingCallsAtOnce) {
  HWND window = MakeWindow("window");
  message_log::ClearLog();

  PostMessageW(window, WM_USER + 1, 0, 0);
  PostMessageW(window, WM_USER + 2, 0, 0);
  SendMessageW(window, WM_USER + 3, 0, 0);
  // Only the sent message has run, although two were posted before it.
  EXPECT_TRUE(SequenceIs(Recorded(), {{"window", WM_USER + 3}}));

  DispatchWaitingMessages();
  EXPECT_TRUE(SequenceIs(
      Recorded(), {{"window", WM_USER + 3}, {"window", WM_USER + 1}, {"window", WM_USER + 2}}));
}

TEST_F(MessageDispatch, SendingFromAHandlerComesBackInBeforeTheHandlerEnds) {
  HWND outer = MakeWindow("outer");
  HWND inner = MakeWindow("inner");
  // The handler is entered again while its first call is still running: outer's WM_USER sends to
  // inner, gets 42, passes that on as wParam of WM_USER + 2, and only then returns 5.
  React([&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (window == outer && message == WM_USER) {
      LRESULT answer = SendMessageW(inner, WM_USER + 1, 0, 0);
      SendMessageW(outer, WM_USER + 2, static_cast<WPARAM>(answer), 0);
      return 5;
    }
    if (message == WM_USER + 1) return 42;
    return std::nullopt;
  });
  message_log::ClearLog();

  EXPECT_EQ(SendMessageW(outer, WM_USER, 0, 0), 5);

  std::vector<message_log::Received> received = Recorded();
  // Messages are logged as they arrive, so outer's WM_USER stands first although it finishes last.
  EXPECT_TRUE(
      SequenceIs(received, {{"outer", WM_USER}, {"inner", WM_USER + 1}, {"outer", WM_USER + 2}}));
  ASSERT_EQ(received.size(), 3u);
  EXPECT_EQ(received[2].wParam, 42u);
}

TEST_F(MessageDispatch, GetMessageAnswersZeroWithTheQuitCodeAfterWhatWasPostedBefore) {
  HWND window = MakeWindow("window");
  PostMessageW(window, WM_USER, 0, 0);
  PostQuitMessage(3);
  MSG message{};

  ASSERT_TRUE(GetMessageW(&message, HWND{}, 0, 0));
  EXPECT_EQ(message.message, WM_USER);
  // GetMessageW returns zero only for WM_QUIT, which is what ends an ordinary message loop. The
  // message is still filled in, so the exit code can be read from wParam.
  EXPECT_FALSE(GetMessageW(&message, HWND{}, 0, 0));
  EXPECT_EQ(message.message, WM_QUIT);
  EXPECT_EQ(message.wParam, 3u);
}

TEST_F(MessageDispatch, FiltersPickByWindowAndRange) {
  HWND first = MakeWindow("first");
  HWND second = MakeWindow("second");
  HWND child = MakeWindow("child", WS_CHILD, second);
  PostMessageW(first, WM_USER + 1, 0, 0);
  PostMessageW(child, WM_USER + 2, 0, 0);
  PostMessageW(first, WM_USER + 3, 0, 0);
  MSG message{};

  // PM_NOREMOVE leaves the child's message queued, so it is still there for the filters that
  // follow.
  ASSERT_TRUE(PeekMessageW(&message, second, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(message.message, WM_USER + 2);  // children pass their parent's filter
  // The range lets WM_USER + 3 overtake the two older messages, which stay in the queue.
  ASSERT_TRUE(PeekMessageW(&message, HWND{}, WM_USER + 3, WM_USER + 9, PM_REMOVE));
  EXPECT_EQ(message.message, WM_USER + 3);
  // Both filters must match at once: first has only WM_USER + 1 left, and the waiting WM_USER + 2
  // belongs to the child.
  EXPECT_FALSE(PeekMessageW(&message, first, WM_USER + 2, WM_USER + 3, PM_REMOVE));
  ASSERT_TRUE(PeekMessageW(&message, HWND{}, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_USER + 1);
  EXPECT_EQ(message.hwnd, first);
}

TEST_F(MessageDispatch, InvalidPartsMergeIntoOnePaintAfterThePostedMessages) {
  HWND window =
      MakeWindow("window", WS_POPUP | WS_VISIBLE, HWND{}, WS_EX_TOPMOST, RECT{0, 0, 100, 100});
  // Uses up the paint that creating a visible window causes, so that only the two rectangles below
  // are invalid later.
  DispatchWaitingMessages();
  RECT seenDuringPaint{};
  React([&](HWND painted, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // The update area has to be read here, because the default handling that follows validates the
    // window and empties it.
    if (message == WM_PAINT) host::WindowUpdateRect(painted, &seenDuringPaint);
    return std::nullopt;
  });
  message_log::ClearLog();

  RECT first{10, 10, 20, 20};
  RECT second{50, 40, 60, 70};
  InvalidateRect(window, &first, FALSE);
  PostMessageW(window, WM_USER, 0, 0);
  InvalidateRect(window, &second, TRUE);
  // One request with TRUE is enough to ask for the erase, even though the first rectangle came
  // with FALSE.
  EXPECT_TRUE(host::WindowEraseRequested(window));
  DispatchWaitingMessages();

  // WM_PAINT is produced only once no posted message is left, so it follows WM_USER although the
  // first invalidation came earlier.
  EXPECT_TRUE(SequenceIs(Recorded(), {{"window", WM_USER}, {"window", WM_PAINT}}));
  // The result is the smallest rectangle around both parts: left min(10, 50), top min(10, 40),
  // right max(20, 60), bottom max(20, 70). It includes the gap between them.
  EXPECT_EQ(seenDuringPaint.left, 10);
  EXPECT_EQ(seenDuringPaint.top, 10);
  EXPECT_EQ(seenDuringPaint.right, 60);
  EXPECT_EQ(seenDuringPaint.bottom, 70);
  EXPECT_FALSE(host::WindowUpdateRect(window, nullptr));  // the default handling validated it
}

TEST_F(MessageDispatch, HiddenWindowsWaitForTheirPaintUntilShown) {
  HWND window = MakeWindow("window");
  InvalidateRect(window, nullptr, FALSE);
  DispatchWaitingMessages();
  EXPECT_TRUE(Recorded({WM_PAINT}).empty());

  ShowWindow(window, SW_SHOW);
  DispatchWaitingMessages();
  // The invalidation made while hidden and the showing itself add up to a single paint.
  EXPECT_EQ(Recorded({WM_PAINT}).size(), 1u);
}

TEST_F(MessageDispatch, UpdateWindowPaintsAtOnceOnlyWhenSomethingIsInvalid) {
  HWND window = MakeWindow("window", WS_POPUP | WS_VISIBLE);
  // Clears what creation left invalid, so the next call has nothing to paint.
  UpdateWindow(window);
  message_log::ClearLog();

  UpdateWindow(window);
  EXPECT_TRUE(Recorded().empty());
  InvalidateRect(window, nullptr, FALSE);
  // No queue is emptied in this test: UpdateWindow calls the window procedure directly.
  UpdateWindow(window);
  EXPECT_TRUE(SequenceIs(Recorded(), {{"window", WM_PAINT}}));
}

TEST_F(MessageDispatch, TheDefaultHandlingAnswersZero) {
  HWND window = MakeWindow("window");
  for (UINT message : {WM_COMMAND, WM_TIMER, WM_LBUTTONDOWN, WM_USER + 7, 9000u}) {
    EXPECT_EQ(DefWindowProcW(window, message, 1, 2), 0) << message;
  }
  // None of the messages above may destroy the window as a side effect.
  EXPECT_TRUE(IsWindow(window));
}

TEST_F(MessageDispatch, KeysGoToTheFocusWithControlVisibleToTheHandler) {
  HWND window = MakeWindow("window", WS_POPUP | WS_VISIBLE, HWND{}, WS_EX_TOPMOST);
  HWND field = MakeWindow("field", WS_CHILD | WS_VISIBLE, window);
  bool controlHeld = false;
  React([&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_KEYDOWN && wParam == 'A') {
      // The high bit means the key is down; the low bit is only the toggle state, so it is masked
      // off.
      controlHeld = (GetKeyState(static_cast<int>(VK_CONTROL)) & 0x8000) != 0;
    }
    return std::nullopt;
  });

  // The whole key press is over before the queue is dispatched. The handler still sees Control
  // held, so the key state must follow the messages as they are retrieved.
  host::scripted::PressKey('A', true);
  DispatchWaitingMessages();
  EXPECT_TRUE(controlHeld);
  EXPECT_EQ(GetKeyState(static_cast<int>(VK_CONTROL)), 0);

  SetFocus(field);
  message_log::ClearLog();
  host::scripted::PressKey('A');
  DispatchWaitingMessages();
  EXPECT_FALSE(controlHeld);
  std::vector<message_log::Received> typed = Recorded({WM_KEYDOWN, WM_CHAR, WM_KEYUP});
  EXPECT_TRUE(SequenceIs(typed, {{"field", WM_KEYDOWN}, {"field", WM_CHAR}, {"field", WM_KEYUP}}));
  ASSERT_EQ(typed.size(), 3u);
  // The key messages carry the key code 'A', but the character is lower case because Shift is not
  // held.
  EXPECT_EQ(typed[1].wParam, static_cast<WPARAM>(u'a'));
}

TEST_F(MessageDispatch, TheStylusReachesTheHighestWindowUnderItInClientCoordinates) {
  MakeWindow("below", WS_POPUP | WS_VISIBLE, HWND{}, WS_EX_TOPMOST, RECT{0, 100, 200, 200});
  HWND above =
      MakeWindow("above", WS_POPUP | WS_VISIBLE, HWND{}, WS_EX_TOPMOST, RECT{50, 120, 150, 180});
  MakeWindow("button", WS_CHILD | WS_VISIBLE, above, 0, RECT{10, 10, 30, 30});
  message_log::ClearLog();

  // The button's corner on the screen is (50 + 10, 120 + 10) = (60, 130), so the touch at (65,
  // 135) becomes (5, 5) in its client area.
  host::scripted::StylusDown(65, 135);   // on the button
  host::scripted::StylusMove(120, 150);  // off it: the stylus stays with the button
  host::scripted::StylusUp(120, 150);
  // The release has ended the button's hold on the stylus, so this touch is matched to a window
  // afresh. It lies left of x = 50, where the upper window starts, and becomes (10, 10) in the
  // lower one.
  host::scripted::StylusDown(10, 110);  // only the lower window is there
  DispatchWaitingMessages();

  std::vector<message_log::Received> received =
      Recorded({WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP});
  EXPECT_TRUE(SequenceIs(received, {{"button", WM_LBUTTONDOWN},
                                    {"button", WM_MOUSEMOVE},
                                    {"button", WM_LBUTTONUP},
                                    {"below", WM_LBUTTONDOWN}}));
  ASSERT_EQ(received.size(), 4u);
  // lParam packs the position, x in the low word and y in the high word.
  EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(received[0].lParam)), 5);
  EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(received[0].lParam)), 5);
  EXPECT_EQ(received[0].wParam, MK_LBUTTON);
  EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(received[3].lParam)), 10);
  EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(received[3].lParam)), 10);
}

TEST_F(MessageDispatch, MessagesForADestroyedWindowAreDropped) {
  HWND window = MakeWindow("window");
  PostMessageW(window, WM_USER, 0, 0);
  DestroyWindow(window);
  MSG message{};
  // With no filter set, this also shows that the destruction left no other message behind.
  EXPECT_FALSE(PeekMessageW(&message, HWND{}, 0, 0, PM_REMOVE));
}

}  // namespace
