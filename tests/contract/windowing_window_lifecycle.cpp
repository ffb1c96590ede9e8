// Window classes, creating and destroying windows, their places, the
// foreground and the focus.
#include <algorithm>
#include <functional>
#include <string>

#include "host/drawing/screen.h"
#include "host/drawing/window_access.h"
#include "tests/support/message_log.h"

namespace {

using message_log::Expected;
using message_log::MakeWindow;
using message_log::React;
using message_log::Recorded;
using message_log::SequenceIs;

// Checks how windows and their classes come and go, and how place, stacking, focus and enabling
// behave in between. Most tests make windows through MakeWindow, clear the log, make the call
// under test and compare the recorded messages with an expected sequence. React lets a test answer
// messages from inside the window procedure, and the handlers capture the test's locals by
// reference. Failure checks set the last error to zero first, so that the code they read comes
// from the call they test. Stacking and drawing targets are read from the host directly, not
// through the window calls.
class WindowLifecycle : public message_log::ScriptedBoot {};

// The other fields stay zero, so the class has no background brush, icon or cursor.
WNDCLASSW ClassNamed(LPCWSTR name, HINSTANCE instance) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = name;
  return windowClass;
}

TEST_F(WindowLifecycle, CreationSendsWmCreateBeforeItReturns) {
  bool returned = false;
  bool existedDuringCreate = false;
  void* parameterSeen = nullptr;
  React([&](HWND window, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    if (message != WM_CREATE) return std::nullopt;
    // returned turns true only after CreateWindowExW is back, so a WM_CREATE that arrived late
    // would leave this false.
    existedDuringCreate = !returned && IsWindow(window);
    // For WM_CREATE, lParam points to a CREATESTRUCTW that carries the caller's last argument
    // unchanged.
    parameterSeen = reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams;
    return 0;
  });
  int parameter = 7;
  HWND window = CreateWindowExW(0, message_log::kRecordingClass, u"title", WS_POPUP, 0, 0, 10, 10,
                                HWND{}, HMENU{}, message_log::kTestInstance, &parameter);
  returned = true;
  // Named only now because the handle is not known earlier; the WM_CREATE logged before is still
  // expected under this name.
  message_log::Name(window, "window");

  ASSERT_NE(window, HWND{});
  EXPECT_TRUE(existedDuringCreate);
  EXPECT_EQ(parameterSeen, &parameter);
  EXPECT_TRUE(SequenceIs(Recorded(), {{"window", WM_CREATE}}));
}

TEST_F(WindowLifecycle, AnswerOfMinusOneToWmCreateFailsTheCreation) {
  HWND created{};
  React([&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message != WM_CREATE) return std::nullopt;
    // The caller gets a null handle, so this is the one chance to keep the real one and name it
    // for the log.
    created = window;
    message_log::Name(window, "window");
    return -1;
  });
  HWND window = MakeWindow("window");

  EXPECT_EQ(window, HWND{});
  EXPECT_FALSE(IsWindow(created));
  // A window that refuses its creation still receives WM_DESTROY after WM_CREATE.
  EXPECT_TRUE(SequenceIs(Recorded(), {{"window", WM_CREATE}, {"window", WM_DESTROY, true}}));
}

TEST_F(WindowLifecycle, CloseThroughTheDefaultHandlingDestroysTheWindow) {
  HWND window = MakeWindow("window");
  message_log::ClearLog();

  // SendMessageW returns only after the message is handled, so the window is already gone on the
  // next line.
  EXPECT_EQ(SendMessageW(window, WM_CLOSE, 0, 0), 0);

  EXPECT_FALSE(IsWindow(window));
  EXPECT_TRUE(SequenceIs(Recorded(), {{"window", WM_CLOSE}, {"window", WM_DESTROY}}));
}

TEST_F(WindowLifecycle, DestroyingAWindowDestroysItsOwnedWindowsAndChildren) {
  HWND owner = MakeWindow("owner");
  HWND owned = MakeWindow("owned", WS_POPUP, owner);
  HWND child = MakeWindow("child", WS_CHILD, owner);
  HWND grandchild = MakeWindow("grandchild", WS_CHILD, child);
  // The timer hangs on the child, to show below that it disappears together with its window.
  SetTimer(child, 1, 1000, nullptr);
  message_log::ClearLog();

  ASSERT_TRUE(DestroyWindow(owner));

  // Owned windows go before their owner. Among parents and children the parent is told first, then
  // each level below it.
  EXPECT_TRUE(SequenceIs(Recorded(), {{"owned", WM_DESTROY},
                                      {"owner", WM_DESTROY},
                                      {"child", WM_DESTROY},
                                      {"grandchild", WM_DESTROY}}));
  for (HWND window : {owner, owned, child, grandchild}) EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(KillTimer(child, 1));
}

TEST_F(WindowLifecycle, AChildNeedsAParentAndAnOwnerIsTopLevel) {
  SetLastError(0);
  EXPECT_EQ(MakeWindow("orphan", WS_CHILD), HWND{});
  EXPECT_EQ(GetLastError(), ERROR_TLW_WITH_WSCHILD);

  HWND top = MakeWindow("top");
  HWND child = MakeWindow("child", WS_CHILD, top);
  // A child cannot own a window, so its top-level window takes the role: GetParent answers top and
  // not child.
  HWND ownedByChild = MakeWindow("owned", WS_POPUP, child);
  EXPECT_EQ(GetParent(child), top);
  EXPECT_EQ(GetParent(ownedByChild), top);
  EXPECT_EQ(GetParent(top), HWND{});
}

TEST_F(WindowLifecycle, ClassRegistrationFollowsNameAndInstance) {
  const HINSTANCE first = static_cast<HINSTANCE>(0x100u);
  const HINSTANCE second = static_cast<HINSTANCE>(0x200u);
  WNDCLASSW plain = ClassNamed(u"Plain", first);
  ASSERT_NE(RegisterClassW(&plain), 0);

  struct Case {
    const char* what;
    LPCWSTR name;
    HINSTANCE instance;
    bool registers;
  };
  // Each row is measured against the registration of Plain for the first instance above. Letter
  // case does not make a name different, another instance does.
  const Case cases[] = {
      {"the same name and instance again", u"Plain", first, false},
      {"the same name in other letter case", u"PLAIN", first, false},
      {"the same name for another instance", u"Plain", second, true},
      {"another name", u"Other", first, true},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.what);
    WNDCLASSW windowClass = ClassNamed(entry.name, entry.instance);
    SetLastError(0);
    ATOM atom = RegisterClassW(&windowClass);
    EXPECT_EQ(atom != 0, entry.registers);
    if (!entry.registers) {
      EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
    }
  }
}

TEST_F(WindowLifecycle, UnregisteringAClassEndsItsUseUntilRegisteredAgain) {
  WNDCLASSW plain = ClassNamed(u"Plain", message_log::kTestInstance);
  ASSERT_NE(RegisterClassW(&plain), 0);
  HWND window = CreateWindowExW(0, u"Plain", u"", WS_POPUP, 0, 0, 5, 5, HWND{}, HMENU{},
                                message_log::kTestInstance, nullptr);

  // The steps build on each other: a living window blocks the removal, destroying it frees the
  // class, and after that both creating a window and removing the class again fail.
  SetLastError(0);
  EXPECT_FALSE(UnregisterClassW(u"Plain", message_log::kTestInstance));
  EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);

  DestroyWindow(window);
  EXPECT_TRUE(UnregisterClassW(u"Plain", message_log::kTestInstance));
  SetLastError(0);
  EXPECT_EQ(CreateWindowExW(0, u"Plain", u"", WS_POPUP, 0, 0, 5, 5, HWND{}, HMENU{},
                            message_log::kTestInstance, nullptr),
            HWND{});
  EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
  EXPECT_FALSE(UnregisterClassW(u"Plain", message_log::kTestInstance));
  EXPECT_EQ(GetLastError(), ERROR_CLASS_DOES_NOT_EXIST);
  // The same structure registers once more, so the removal leaves nothing behind that blocks the
  // name.
  EXPECT_NE(RegisterClassW(&plain), 0);
}

TEST_F(WindowLifecycle, AProcedureMayUnregisterItsClassWhileItsWindowIsDestroyed) {
  BOOL unregistered = FALSE;
  React([&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_DESTROY) {
      // The class still has this window when the handler runs, but a window already being
      // destroyed no longer blocks the removal, unlike the living one in the test before.
      unregistered = UnregisterClassW(message_log::kRecordingClass, message_log::kTestInstance);
    }
    return std::nullopt;
  });
  DestroyWindow(MakeWindow("window"));
  EXPECT_TRUE(unregistered);
}

TEST_F(WindowLifecycle, CallsOnUnknownHandlesFailWithTheDevicesCode) {
  HWND destroyed = MakeWindow("destroyed");
  DestroyWindow(destroyed);
  // The lambdas below write into rect and text by reference, so both are declared ahead of the
  // table.
  RECT rect{};
  char16_t text[8] = {};
  struct Case {
    const char* call;
    // Answers true when the call gave its own failure value, which is FALSE, zero or a null handle
    // depending on the call.
    std::function<bool()> fails;
  };
  const Case cases[] = {
      {"DestroyWindow", [&] { return !DestroyWindow(destroyed); }},
      {"ShowWindow", [&] { return !ShowWindow(destroyed, SW_SHOW); }},
      {"UpdateWindow", [&] { return !UpdateWindow(destroyed); }},
      {"SetWindowPos", [&] { return !SetWindowPos(destroyed, HWND_TOP, 0, 0, 1, 1, 0); }},
      {"GetClientRect", [&] { return !GetClientRect(destroyed, &rect); }},
      {"GetWindowRect", [&] { return !GetWindowRect(destroyed, &rect); }},
      {"GetParent", [&] { return GetParent(destroyed) == HWND{}; }},
      {"InvalidateRect", [&] { return !InvalidateRect(destroyed, nullptr, FALSE); }},
      {"SetWindowTextW", [&] { return !SetWindowTextW(destroyed, u"x"); }},
      {"GetWindowTextW", [&] { return GetWindowTextW(destroyed, text, 8) == 0; }},
      {"PostMessageW", [&] { return !PostMessageW(destroyed, WM_USER, 0, 0); }},
      {"SendMessageW", [&] { return SendMessageW(destroyed, WM_USER, 0, 0) == 0; }},
      {"SetTimer", [&] { return SetTimer(destroyed, 1, 100, nullptr) == 0; }},
      {"SetForegroundWindow", [&] { return !SetForegroundWindow(destroyed); }},
      {"SetFocus", [&] { return SetFocus(destroyed) == HWND{}; }},
      {"EnableWindow", [&] { return !EnableWindow(destroyed, FALSE); }},
      {"CreateWindowExW with it as parent",
       [&] { return MakeWindow("orphan", WS_CHILD, destroyed) == HWND{}; }},
  };
  EXPECT_FALSE(IsWindow(destroyed));
  // A handle that was not obtained from any creation, next to one that was valid once.
  EXPECT_FALSE(IsWindow(static_cast<HWND>(0x12345678u)));
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.call);
    SetLastError(0);
    EXPECT_TRUE(entry.fails());
    // The code matters most for ShowWindow and EnableWindow: their FALSE can also mean that the
    // window was hidden or enabled before, so the answer alone does not prove a failure.
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  }
}

TEST_F(WindowLifecycle, RectanglesOfChildrenAreInScreenCoordinates) {
  HWND top = MakeWindow("top", WS_POPUP, HWND{}, 0, RECT{20, 30, 120, 90});
  // A child's rectangle is relative to its parent: 20 + 5 gives left 25 and 30 + 6 gives top 36,
  // and the size of 20x10 leads to right 45 and bottom 46.
  HWND child = MakeWindow("child", WS_CHILD, top, 0, RECT{5, 6, 25, 16});
  RECT rect{};

  ASSERT_TRUE(GetWindowRect(child, &rect));
  EXPECT_EQ(rect.left, 25);
  EXPECT_EQ(rect.top, 36);
  EXPECT_EQ(rect.right, 45);
  EXPECT_EQ(rect.bottom, 46);
  ASSERT_TRUE(GetClientRect(child, &rect));
  EXPECT_EQ(rect.right, 20);
  EXPECT_EQ(rect.bottom, 10);

  host::DrawTarget target;
  ASSERT_TRUE(host::WindowDrawTarget(child, &target));
  // The origin is the child's offset inside the top-level window, while screenX adds that window's
  // own place: 20 + 5 is 25.
  EXPECT_EQ(target.originX, 5);
  EXPECT_EQ(target.originY, 6);
  EXPECT_EQ(target.screenX, 25);
  // A child has no surface of its own and draws into the one of its top-level window.
  EXPECT_EQ(target.surface, host::TopLevelSurface(top, nullptr, nullptr));
}

TEST_F(WindowLifecycle, VisibilityFollowsShowWindowAndTheParents) {
  HWND top = MakeWindow("top");
  HWND child = MakeWindow("child", WS_CHILD | WS_VISIBLE, top);
  // The child carries WS_VISIBLE itself, but its parent was made without it, and a window shows
  // only if its parents do.
  EXPECT_FALSE(IsWindowVisible(child));

  EXPECT_FALSE(ShowWindow(top, SW_SHOW));  // answers the state before
  EXPECT_TRUE(IsWindowVisible(child));
  EXPECT_TRUE(ShowWindow(top, SW_SHOW));
  EXPECT_TRUE(ShowWindow(top, SW_HIDE));
  EXPECT_FALSE(IsWindowVisible(top));
  EXPECT_FALSE(IsWindowVisible(child));
}

TEST_F(WindowLifecycle, SetWindowPosMovesSizesAndStacks) {
  HWND lower = MakeWindow("lower", WS_POPUP | WS_VISIBLE);
  HWND upper = MakeWindow("upper", WS_POPUP | WS_VISIBLE);
  std::vector<RECT> damage;
  // Takes away the damage from making the two windows, so that what is found later comes from
  // SetWindowPos.
  host::TakeScreenDamage(&damage);

  ASSERT_TRUE(SetWindowPos(lower, HWND_TOPMOST, 50, 60, 70, 80, 0));

  std::vector<HWND> stacked;
  host::ListVisibleTopLevelWindows(&stacked);
  ASSERT_GE(stacked.size(), 2u);
  // The list runs from the bottom to the top, so the last entry is the top-most window.
  EXPECT_EQ(stacked.back(), lower);
  int x = 0;
  int y = 0;
  const host::Surface* surface = host::TopLevelSurface(lower, &x, &y);
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(x, 50);
  EXPECT_EQ(y, 60);
  EXPECT_EQ(surface->width, 70);
  EXPECT_EQ(surface->height, 80);
  host::TakeScreenDamage(&damage);
  EXPECT_FALSE(damage.empty());

  // The zeros for place and size are ignored because of the two flags; the width of 70 checked at
  // the end shows it.
  ASSERT_TRUE(SetWindowPos(lower, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  ASSERT_TRUE(SetWindowPos(upper, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  host::ListVisibleTopLevelWindows(&stacked);
  // Searches the list as it is at the time of the call, so it must be refilled after each change
  // of the stacking.
  auto position = [&](HWND window) { return std::find(stacked.begin(), stacked.end(), window); };
  EXPECT_LT(position(lower), position(upper));
  RECT rect{};
  GetWindowRect(lower, &rect);
  EXPECT_EQ(rect.right - rect.left, 70);
}

TEST_F(WindowLifecycle, FindWindowMatchesClassAndTitle) {
  HWND window = CreateWindowExW(0, message_log::kRecordingClass, u"Wenlox", WS_POPUP, 0, 0, 5, 5,
                                HWND{}, HMENU{}, message_log::kTestInstance, nullptr);
  HWND child = CreateWindowExW(0, message_log::kRecordingClass, u"Inner", WS_CHILD, 0, 0, 5, 5,
                               window, HMENU{}, message_log::kTestInstance, nullptr);
  ASSERT_NE(child, HWND{});

  EXPECT_EQ(FindWindowW(u"recording", u"Wenlox"), window);
  EXPECT_EQ(FindWindowW(nullptr, u"Wenlox"), window);
  // A null title matches any title, just as a null class above matches any class.
  EXPECT_EQ(FindWindowW(message_log::kRecordingClass, nullptr), window);
  // The title is compared with its letter case, unlike the class name.
  EXPECT_EQ(FindWindowW(message_log::kRecordingClass, u"wenlox"), HWND{});
  EXPECT_EQ(FindWindowW(message_log::kRecordingClass, u"Inner"), HWND{});  // children are not
  EXPECT_EQ(FindWindowW(u"Missing", nullptr), HWND{});
}

TEST_F(WindowLifecycle, ForegroundWithTheLowBitBringsOwnedWindowsForward) {
  // Top-most, so that they lie above the shell's taskbar.
  HWND owner = MakeWindow("owner", WS_POPUP | WS_VISIBLE, HWND{}, WS_EX_TOPMOST);
  HWND owned = MakeWindow("owned", WS_POPUP | WS_VISIBLE, owner, WS_EX_TOPMOST);
  HWND other = MakeWindow("other", WS_POPUP | WS_VISIBLE, HWND{}, WS_EX_TOPMOST);
  // The visible window made last holds the foreground.
  EXPECT_EQ(GetForegroundWindow(), other);

  // The bit is a flag on top of the handle and not part of it, so the host has to strip it before
  // it looks the window up.
  ASSERT_TRUE(SetForegroundWindow(static_cast<HWND>(static_cast<std::uint32_t>(owner) | 1u)));

  EXPECT_EQ(GetForegroundWindow(), owner);
  std::vector<HWND> stacked;
  host::ListVisibleTopLevelWindows(&stacked);
  ASSERT_GE(stacked.size(), 3u);
  // Owned windows lie above their owner, so the owner comes second from the top although it is the
  // one in the foreground.
  EXPECT_EQ(stacked[stacked.size() - 1], owned);
  EXPECT_EQ(stacked[stacked.size() - 2], owner);

  DestroyWindow(owner);
  // The owned window went with its owner, which leaves other as the next to take the foreground.
  EXPECT_EQ(GetForegroundWindow(), other);
}

TEST_F(WindowLifecycle, FocusMovesWithNotices) {
  HWND first = MakeWindow("first", WS_POPUP | WS_VISIBLE);
  HWND second = MakeWindow("second", WS_CHILD | WS_VISIBLE, first);
  message_log::ClearLog();

  // The answer is the window that had the focus before; null shows that making and showing a
  // window does not give it the focus.
  EXPECT_EQ(SetFocus(first), HWND{});
  EXPECT_EQ(SetFocus(second), first);
  EXPECT_EQ(GetFocus(), second);
  DestroyWindow(second);
  // Destroying the focused window leaves nobody with the focus; it does not pass to the parent.
  EXPECT_EQ(GetFocus(), HWND{});

  // On a change the old window hears WM_KILLFOCUS before the new one hears WM_SETFOCUS, and a
  // destroyed window still hears that it lost the focus.
  EXPECT_TRUE(SequenceIs(Recorded({WM_SETFOCUS, WM_KILLFOCUS}), {{"first", WM_SETFOCUS},
                                                                 {"first", WM_KILLFOCUS},
                                                                 {"second", WM_SETFOCUS},
                                                                 {"second", WM_KILLFOCUS}}));
}

// A change of state is told with WM_ENABLE and the answer is the state
// before; disabling the focused window, or the parent of the focused one,
// takes the focus away. Setting the state it has tells nothing.
TEST_F(WindowLifecycle, EnablingTellsTheWindowAndDisablingTakesTheFocusAway) {
  HWND parent = MakeWindow("parent", WS_POPUP | WS_VISIBLE);
  HWND child = MakeWindow("child", WS_CHILD | WS_VISIBLE, parent);
  SetFocus(child);
  message_log::ClearLog();

  EXPECT_FALSE(EnableWindow(child, TRUE)) << "it was enabled";
  EXPECT_FALSE(EnableWindow(parent, FALSE));
  EXPECT_EQ(GetFocus(), HWND{});
  EXPECT_TRUE(EnableWindow(parent, FALSE)) << "it was disabled";
  EXPECT_TRUE(EnableWindow(parent, TRUE));

  // Of the four calls only two change a state, so there are two WM_ENABLE. The focused child loses
  // the focus before its parent is told that it is disabled.
  EXPECT_TRUE(SequenceIs(Recorded({WM_ENABLE, WM_KILLFOCUS}),
                         {{"child", WM_KILLFOCUS}, {"parent", WM_ENABLE}, {"parent", WM_ENABLE}}));
  const std::vector<message_log::Received> enables = Recorded({WM_ENABLE});
  ASSERT_EQ(enables.size(), 2u);
  // wParam carries the new state, first disabled and then enabled.
  EXPECT_EQ(enables[0].wParam, static_cast<WPARAM>(FALSE));
  EXPECT_EQ(enables[1].wParam, static_cast<WPARAM>(TRUE));
}

TEST_F(WindowLifecycle, WindowTextIsKeptAndCutToTheBuffer) {
  HWND window = MakeWindow("window");
  ASSERT_TRUE(SetWindowTextW(window, u"Wenlox"));
  // Filled with question marks, so that a missing terminator would show in the comparison.
  char16_t buffer[4] = {u'?', u'?', u'?', u'?'};

  // Room for four characters means three of text and the terminator, and the answer counts only
  // the text.
  EXPECT_EQ(GetWindowTextW(window, buffer, 4), 3);
  EXPECT_EQ(std::u16string(buffer), u"Wen");
}

// Stands outside the fixture because it boots the device itself, once for each size.
TEST(ScreenMetrics, AreTheBootedScreensSize) {
  for (auto [width, height] : {std::pair{240, 320}, std::pair{480, 640}}) {
    host::DeviceConfig config;
    config.source = host::EventSourceKind::Scripted;
    config.screenWidth = width;
    config.screenHeight = height;
    host::Boot(config);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), width);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), height);
    // Each size needs a boot of its own, so the device is switched off before the next round.
    host::PowerOff();
  }
}

}  // namespace
