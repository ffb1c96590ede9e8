// Delivering a message to its window's procedure. Everything else of the
// window system sends through here; this file calls nothing of theirs.
#include "host/windowing/window_store.h"

LRESULT DispatchMessageW(const MSG* message) {
  if (!message) return 0;
  if (message->message == WM_TIMER && message->lParam != 0) {
    auto callback = reinterpret_cast<TIMERPROC>(message->lParam);
    callback(message->hwnd, WM_TIMER, static_cast<UINT>(message->wParam), GetTickCount());
    return 0;
  }
  if (message->hwnd == HWND{}) return 0;
  return SendMessageW(message->hwnd, message->message, message->wParam, message->lParam);
}

// A direct call on the one thread; it may come back in, as the device's does.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const host::windows::Window* record = host::windows::FindWindowRecord(window);
  if (!record) return 0;
  WNDPROC procedure = record->procedure;
  return procedure(window, message, wParam, lParam);
}
