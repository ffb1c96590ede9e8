// Nested message loops of the device's own modal things (message boxes,
// menus, dialogs, gesture recognition), on the one thread.
#pragma once

#include <cstdint>
#include <functional>

#include "host/system/event_source.h"
#include "platform/windows.h"

namespace host {

// Sees each message before it is translated and dispatched; true when it
// took the message, which then goes no further.
using ModalIntercept = std::function<bool(const MSG& message)>;

// Dispatches the thread's messages, every window's, until `done` is set by
// whoever owns the loop. `onIdle` runs each time the loop is about to wait;
// `wakeAtMs`, when given, says by when the wait must end (monotonic time),
// so that the owner can look again although nothing arrived. A quit message
// ends the loop early: it is posted again for the loop outside, and the
// answer is false.
bool RunModalLoop(const bool& done, const std::function<void()>& onIdle = {},
                  const ModalIntercept& intercept = {},
                  const std::function<std::int64_t()>& wakeAtMs = {});

// While a modal thing is open its owner's top-level window takes no input;
// when it closes, the owner takes input as before, and the foreground and
// the focus go back to where they were.
class ModalOwner {
 public:
  explicit ModalOwner(HWND owner);
  ~ModalOwner();
  ModalOwner(const ModalOwner&) = delete;
  ModalOwner& operator=(const ModalOwner&) = delete;

 private:
  HWND owner_{};
  bool ownerWasDisabled_ = false;
  HWND foreground_{};
  HWND focus_{};
};

// Waits until a message can be retrieved (input, a paint, a due timer) or
// the monotonic clock reaches `deadlineMs`.
void WaitForMessages(std::int64_t deadlineMs = kNoDeadline);

}  // namespace host
