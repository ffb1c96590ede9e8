// PostMessageW, PostQuitMessage and the order in which messages come out.
#include "host/windowing/message_queue.h"

#include <algorithm>
#include <deque>

#include "host/system/clock.h"
#include "host/system/event_source.h"
#include "host/windowing/input.h"
#include "host/windowing/timers.h"
#include "host/windowing/window_store.h"

namespace host::messages {

namespace {

// The quit request is a flag beside the deque, so it has no place among the posted messages:
// NextMessage looks at it only when no posted message passes the filter. A second request before
// the first is taken replaces its code.
struct Queue {
  std::deque<MSG> posted;
  bool quitPending = false;
  int quitCode = 0;
};

Queue& TheQueue() {
  static Queue queue;
  return queue;
}

void SetQuit(int code) {
  TheQueue().quitPending = true;
  TheQueue().quitCode = code;
}

// Takes the oldest message that passes the filter, not just the front one; those skipped keep
// their place and order.
bool TakePosted(const Filter& filter, bool take, MSG* message) {
  auto& posted = TheQueue().posted;
  auto found = std::find_if(posted.begin(), posted.end(), [&filter](const MSG& candidate) {
    return WindowPasses(filter, candidate.hwnd) && MessagePasses(filter, candidate.message);
  });
  if (found == posted.end()) return false;
  *message = *found;
  if (take) {
    posted.erase(found);
    // Only removal moves the state that GetKeyState reads; a peek that leaves the message queued
    // must not.
    input::NoteKeyTaken(*message);
  }
  return true;
}

bool TakeQuit(const Filter& filter, bool take, MSG* message) {
  Queue& queue = TheQueue();
  // The filter's window is not consulted, so a loop that retrieves for one window still learns of
  // the quit.
  if (!queue.quitPending || !MessagePasses(filter, WM_QUIT)) return false;
  *message = MSG{HWND{}, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, GetTickCount(), {}};
  if (take) queue.quitPending = false;
  return true;
}

// A paint stays due until the window validates itself; taking it changes
// nothing. Where nobody watches the screen (headless), no paint is taken:
// the windows paint what is due when the screen is composed for a
// screenshot or read (paint.cpp), and a tick that invalidates the display
// costs no drawing.
bool TakePaint(const Filter& filter, MSG* message) {
  if (!MessagePasses(filter, WM_PAINT) || !ScreenIsWatched()) return false;
  for (auto& [handle, window] : windows::TheStore().windows) {
    if (!window->updatePending || window->destroying) continue;
    if (!windows::IsShownOnScreen(window.get()) || !WindowPasses(filter, window->handle)) continue;
    *message = MSG{window->handle, WM_PAINT, 0, 0, GetTickCount(), {}};
    return true;
  }
  return false;
}

}  // namespace

bool WindowPasses(const Filter& filter, HWND target) {
  if (filter.window == HWND{}) return true;
  // The climb ends at the first window that is not a child, so filtering on an owner does not let
  // through its owned top-level windows.
  for (const windows::Window* window = windows::LookUpWindow(target); window;
       window = window->IsChild() ? windows::LookUpWindow(window->parent) : nullptr) {
    if (window->handle == filter.window) return true;
  }
  return false;
}

bool MessagePasses(const Filter& filter, UINT message) {
  if (filter.first == 0 && filter.last == 0) return true;
  // Both ends are inclusive. Only 0 and 0 means no limit: with first 256 and last 0 nothing
  // passes.
  return message >= filter.first && message <= filter.last;
}

void Post(const MSG& message) { TheQueue().posted.push_back(message); }

// Two calls in a row come out in reverse order, the later one first.
void PostNext(const MSG& message) { TheQueue().posted.push_front(message); }

void DiscardMessagesOf(HWND window) {
  std::erase_if(TheQueue().posted, [window](const MSG& message) { return message.hwnd == window; });
}

// The order is the priority: paints and timers wait while any posted message or quit passes the
// filter.
bool NextMessage(const Filter& filter, bool take, MSG* message) {
  if (TakePosted(filter, take, message)) return true;
  if (TakeQuit(filter, take, message)) return true;
  if (TakePaint(filter, message)) return true;
  return timers::TakeDueTimer(filter, take, message);
}

bool AnythingToRetrieve() {
  MSG ignored;
  return NextMessage(Filter{}, false, &ignored);
}

void ResetQueue() { TheQueue() = Queue{}; }

}  // namespace host::messages

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window != HWND{} && !host::windows::FindWindowRecord(window)) return FALSE;
  POINT point = host::input::LastStylusPoint();
  host::messages::Post(MSG{window, message, wParam, lParam, GetTickCount(), point});
  return TRUE;
}

// Nothing is queued here, so RunModalLoop can take the quit, call this again with the same code
// and leave it for the loop outside.
void PostQuitMessage(int exitCode) { host::messages::SetQuit(exitCode); }
