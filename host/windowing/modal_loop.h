// Nested message loops of the device's own modal things (message boxes,
// menus, dialogs, gesture recognition), on the one thread.
//
// Every modal loop takes part in ending the program: when the device is
// asked to end (a termination signal, host/windowing/device_windows.h's
// EndProgram), each open loop ends the way its "No" or cancel would, the
// innermost first, and a loop that opens after that ends the same way at
// once. A new kind of modal loop takes part by passing its cancel to
// RunModalLoop:
//   - a message box answers IDCANCEL, or IDNO, as its buttons allow (a box
//     with OK alone answers IDOK);
//   - a popup menu is dismissed: it sends no command;
//   - a dialog ends as its close request (IDCANCEL, as WM_CLOSE ends it);
//   - gesture recognition decides on no gesture.
// The cancel only sets what the loop's owner looks at (its `done` and its
// answer); the owner then returns as it would for that answer.
#pragma once

#include <cstdint>
#include <functional>

#include "host/system/event_source.h"
#include "platform/windows.h"

namespace host {

// How the owner of a modal loop ends it as its cancel (see above).
struct CancelAs {
  std::function<void()> cancel;
};

// Sees each message before it is translated and dispatched; true when it
// took the message, which then goes no further.
using ModalIntercept = std::function<bool(const MSG& message)>;

// Dispatches the thread's messages, every window's, until `done` is set by
// whoever owns the loop, or by `cancelAs` when the device is asked to end.
// `onIdle` runs each time the loop is about to wait; `wakeAtMs`, when given,
// says by when the wait must end (monotonic time), so that the owner can
// look again although nothing arrived. A quit message ends the loop early:
// it is posted again for the loop outside, and the answer is false.
bool RunModalLoop(const bool& done, const CancelAs& cancelAs,
                  const std::function<void()>& onIdle = {}, const ModalIntercept& intercept = {},
                  const std::function<std::int64_t()>& wakeAtMs = {});

// Ends every open modal loop as its cancel, the innermost first; until
// power-off, a loop that opens is cancelled before it first waits.
void CancelModalLoops();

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
