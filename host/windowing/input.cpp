// Stylus and key input: which window it goes to, and the keys' state.
#include "host/windowing/input.h"

#include <array>
#include <cstdlib>

#include "host/system/clock.h"
#include "host/windowing/message_queue.h"
#include "host/windowing/window_store.h"

namespace host::input {

namespace {

constexpr SHORT kKeyDown = static_cast<SHORT>(0x8000);
// The key message's lParam: a repeat count of 1; releases also carry the
// previous-state and transition bits.
constexpr LPARAM kPressBits = 1;
constexpr LPARAM kReleaseBits = 1 | (LPARAM{3} << 30);

struct InputState {
  std::array<bool, 256> keysTaken{};  // as the thread took the key messages
  std::array<bool, 256> keysNow{};    // as the keyboard is
  HWND stylusOwner{};                 // the window the stylus pressed
  HWND holder{};                      // the window that holds all input
  bool pressConsumed = false;         // the shell's watch took the press
  POINT lastPoint{};
  StylusPress press;
};

InputState& State() {
  static InputState state;
  return state;
}

// Kept apart from the state that a reset clears: the shell sets it once.
bool (*pressWatch)(int x, int y) = nullptr;

// A press that the watch consumes takes its moves and its lift with it.
bool Consumed(InputState& state, UINT message, int x, int y) {
  if (message == WM_LBUTTONDOWN) {
    state.pressConsumed =
        !windows::LookUpWindow(state.holder) && pressWatch != nullptr && pressWatch(x, y);
  }
  const bool consumed = state.pressConsumed;
  if (message == WM_LBUTTONUP) state.pressConsumed = false;
  return consumed;
}

HWND StylusTarget(UINT message, int x, int y) {
  InputState& state = State();
  // Looked up, not just compared with null: a holder that has been destroyed no longer counts, and
  // the stylus falls back to the window it pressed or the one under it.
  if (windows::LookUpWindow(state.holder)) return state.holder;
  if (message != WM_LBUTTONDOWN && windows::LookUpWindow(state.stylusOwner)) {
    return state.stylusOwner;
  }
  windows::Window* under = windows::WindowAtScreenPoint(x, y);
  return under ? under->handle : HWND{};
}

bool IsDisabled(HWND handle) {
  // Climbs from a child through its parents and ends at the first window that is not a child, so a
  // disabled parent disables its children, while an owner's state has no effect.
  for (const windows::Window* window = windows::LookUpWindow(handle); window;
       window = window->IsChild() ? windows::LookUpWindow(window->parent) : nullptr) {
    if (window->disabled || (window->style & WS_DISABLED)) return true;
  }
  return false;
}

void FollowPress(StylusPress& press, UINT message, int x, int y) {
  if (message == WM_LBUTTONDOWN) {
    press = StylusPress{true, false, POINT{x, y}, clock::MonotonicMs(), press.number + 1};
    return;
  }
  if (message == WM_LBUTTONUP) press.down = false;
  // Checked on the release too, and only the next press clears the mark: moving back to the point
  // does not undo it. An offset of 5 pixels still counts as still, 6 does not.
  if (std::abs(x - press.point.x) > kStillDistance ||
      std::abs(y - press.point.y) > kStillDistance) {
    press.strayed = true;
  }
}

SHORT StateOf(const std::array<bool, 256>& keys, int virtualKey) {
  if (virtualKey < 0 || virtualKey >= 256) return 0;
  return keys[static_cast<std::size_t>(virtualKey)] ? kKeyDown : 0;
}

}  // namespace

HWND DeliverStylus(UINT message, int x, int y) {
  InputState& state = State();
  state.lastPoint = POINT{x, y};
  FollowPress(state.press, message, x, y);
  if (Consumed(state, message, x, y)) {
    state.stylusOwner = HWND{};
    return HWND{};
  }
  HWND target = StylusTarget(message, x, y);
  state.stylusOwner = message == WM_LBUTTONUP ? HWND{} : target;
  const windows::Window* window = windows::LookUpWindow(target);
  if (!window || IsDisabled(target)) return HWND{};
  POINT origin = windows::ScreenOrigin(window);
  WPARAM touching = message == WM_LBUTTONUP ? 0 : MK_LBUTTON;
  LPARAM where = MAKELPARAM(static_cast<WORD>(x - origin.x), static_cast<WORD>(y - origin.y));
  messages::Post(MSG{target, message, touching, where, GetTickCount(), state.lastPoint});
  return target;
}

HWND DeliverKey(UINT virtualKey, bool down) {
  InputState& state = State();
  // Noted before a target is sought, so GetAsyncKeyState is right even for a key that is then
  // dropped. GetKeyState changes only once NoteKeyTaken sees the message.
  if (virtualKey < 256) state.keysNow[virtualKey] = down;
  HWND target = state.holder;
  if (!windows::LookUpWindow(target)) target = windows::TheStore().focus;
  if (!windows::LookUpWindow(target)) target = windows::TheStore().foreground;
  if (!windows::LookUpWindow(target) || IsDisabled(target)) return HWND{};
  messages::Post(MSG{target, down ? WM_KEYDOWN : WM_KEYUP, virtualKey,
                     down ? kPressBits : kReleaseBits, GetTickCount(), state.lastPoint});
  return target;
}

void NoteKeyTaken(const MSG& message) {
  if (message.message != WM_KEYDOWN && message.message != WM_KEYUP) return;
  if (message.wParam >= 256) return;
  State().keysTaken[message.wParam] = message.message == WM_KEYDOWN;
}

void HoldInput(HWND window) { State().holder = window; }

void WatchPresses(bool (*consumes)(int x, int y)) { pressWatch = consumes; }

POINT LastStylusPoint() { return State().lastPoint; }

StylusPress CurrentPress() { return State().press; }

void ResetInput() { State() = InputState{}; }

}  // namespace host::input

SHORT GetKeyState(int virtualKey) {
  return host::input::StateOf(host::input::State().keysTaken, virtualKey);
}

SHORT GetAsyncKeyState(int virtualKey) {
  return host::input::StateOf(host::input::State().keysNow, virtualKey);
}
