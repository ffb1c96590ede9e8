// Retrieving messages, translating keys into characters, and the nested
// loops of modal things. Delivering a message is host/windowing/dispatch.cpp's.
#include <algorithm>
#include <string>
#include <vector>

#include "host/system/event_source.h"
#include "host/windowing/idle_step.h"
#include "host/windowing/message_queue.h"
#include "host/windowing/modal_loop.h"
#include "host/windowing/reset.h"
#include "host/windowing/timers.h"
#include "host/windowing/window_store.h"

using host::messages::Filter;

namespace {

// What TranslateMessage makes of a key: letters (control codes while
// Control is held), digits, space, Enter and Backspace; 0 for the rest.
char16_t CharacterOfKey(UINT key) {
  bool control = (GetKeyState(static_cast<int>(VK_CONTROL)) & 0x8000) != 0;
  bool shift = (GetKeyState(static_cast<int>(VK_SHIFT)) & 0x8000) != 0;
  if (key >= 'A' && key <= 'Z') {
    if (control) return static_cast<char16_t>(key - 'A' + 1);
    return static_cast<char16_t>(shift ? key : key - 'A' + 'a');
  }
  if (control) return 0;
  if ((key >= '0' && key <= '9') || key == VK_SPACE) return static_cast<char16_t>(key);
  if (key == VK_RETURN) return u'\r';
  if (key == VK_BACK) return u'\b';
  return 0;
}

// What runs before the thread waits; boot sets it.
std::function<void()>& TheIdleStep() {
  static std::function<void()> step;
  return step;
}

void WaitForMore(const Filter& filter, std::int64_t deadlineMs) {
  if (TheIdleStep()) TheIdleStep()();
  host::CurrentEventSource().Wait(std::min(deadlineMs, host::timers::NextDue(filter)));
}

// The open modal loops, the innermost last, and whether the program is
// being ended.
struct ModalLoops {
  std::vector<const host::CancelAs*> open;
  bool ending = false;
};

ModalLoops& TheModalLoops() {
  static ModalLoops loops;
  return loops;
}

// Keeps a loop on the list while it runs.
class OpenModalLoop {
 public:
  explicit OpenModalLoop(const host::CancelAs* cancelAs) : cancelAs_(cancelAs) {
    TheModalLoops().open.push_back(cancelAs);
    if (TheModalLoops().ending && cancelAs->cancel) cancelAs->cancel();
  }
  ~OpenModalLoop() { std::erase(TheModalLoops().open, cancelAs_); }
  OpenModalLoop(const OpenModalLoop&) = delete;
  OpenModalLoop& operator=(const OpenModalLoop&) = delete;

 private:
  const host::CancelAs* cancelAs_;
};

}  // namespace

namespace host {

void WaitForMessages(std::int64_t deadlineMs) {
  CurrentEventSource().Poll();
  if (messages::AnythingToRetrieve()) return;
  WaitForMore(Filter{}, deadlineMs);
}

bool RunModalLoop(const bool& done, const CancelAs& cancelAs, const std::function<void()>& onIdle,
                  const ModalIntercept& intercept, const std::function<std::int64_t()>& wakeAtMs) {
  OpenModalLoop open(&cancelAs);
  MSG message;
  while (!done) {
    if (!PeekMessageW(&message, HWND{}, 0, 0, PM_REMOVE)) {
      if (onIdle) onIdle();
      if (!done) WaitForMessages(wakeAtMs ? wakeAtMs() : kNoDeadline);
      continue;
    }
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));
      return false;
    }
    if (intercept && intercept(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return true;
}

void CancelModalLoops() {
  ModalLoops& loops = TheModalLoops();
  loops.ending = true;
  const std::vector<const CancelAs*> open = loops.open;
  for (auto loop = open.rbegin(); loop != open.rend(); ++loop) {
    if ((*loop)->cancel) (*loop)->cancel();
  }
}

void ResetModalLoops() { TheModalLoops() = ModalLoops{}; }

void SetIdleStep(std::function<void()> step) { TheIdleStep() = std::move(step); }

}  // namespace host

BOOL GetMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax) {
  Filter filter{window, filterMin, filterMax};
  for (;;) {
    host::CurrentEventSource().Poll();
    if (host::messages::NextMessage(filter, true, message)) {
      return message->message == WM_QUIT ? FALSE : TRUE;
    }
    WaitForMore(filter, host::kNoDeadline);
  }
}

BOOL PeekMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT remove) {
  host::CurrentEventSource().Poll();
  Filter filter{window, filterMin, filterMax};
  return host::messages::NextMessage(filter, (remove & PM_REMOVE) != 0, message) ? TRUE : FALSE;
}

// The character comes right after its key press, before anything posted
// later.
BOOL TranslateMessage(const MSG* message) {
  if (!message || message->message != WM_KEYDOWN) return FALSE;
  char16_t character = CharacterOfKey(static_cast<UINT>(message->wParam));
  if (character == 0) return FALSE;
  host::messages::PostNext(
      MSG{message->hwnd, WM_CHAR, character, message->lParam, message->time, message->pt});
  return TRUE;
}
