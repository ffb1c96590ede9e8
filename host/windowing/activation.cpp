// The foreground window, the focus, enabling, and finding top-level windows.
#include <string>

#include "host/peers/peer_windows.h"
#include "host/system/event_source.h"
#include "host/windowing/window_store.h"

using host::windows::LookUpWindow;
using host::windows::TheStore;
using host::windows::Window;

namespace {

// The lowest bit of a handle given to SetForegroundWindow asks for the
// windows it owns to come forward too.
constexpr std::uint32_t kWithOwnedWindows = 1;

bool IsWithin(const Window* window, HWND ancestor) {
  while (window) {
    if (window->handle == ancestor) return true;
    window = window->IsChild() ? LookUpWindow(window->parent) : nullptr;
  }
  return false;
}

void MoveFocus(HWND to) {
  HWND from = TheStore().focus;
  if (from == to) return;
  TheStore().focus = to;
  if (LookUpWindow(from)) SendMessageW(from, WM_KILLFOCUS, static_cast<WPARAM>(to), 0);
  if (LookUpWindow(to)) SendMessageW(to, WM_SETFOCUS, static_cast<WPARAM>(from), 0);
}

bool TitleMatches(const Window& window, LPCWSTR title) {
  return !title || window.title == std::u16string(title);
}

bool ClassMatches(const Window& window, LPCWSTR className) {
  return !className || host::windows::SameClassName(window.className, className);
}

}  // namespace

namespace host::windows {

void Activate(Window* window) {
  Store& store = TheStore();
  RaiseWindow(window);
  if (store.foreground == window->handle) return;
  store.foreground = window->handle;
  if (!IsWithin(LookUpWindow(store.focus), window->handle)) MoveFocus(HWND{});
}

void PassActivationFrom(const Window* leaving) {
  Store& store = TheStore();
  if (IsWithin(LookUpWindow(store.focus), leaving->handle)) MoveFocus(HWND{});
  if (store.foreground != leaving->handle) return;
  store.foreground = HWND{};
  std::vector<HWND> stacked = StackedTopLevelWindows();
  for (auto handle = stacked.rbegin(); handle != stacked.rend(); ++handle) {
    const Window* candidate = LookUpWindow(*handle);
    if (candidate != leaving && candidate->visible && !candidate->destroying) {
      store.foreground = *handle;
      return;
    }
  }
}

}  // namespace host::windows

// A window of another Wenlox process is raised by that process, which is
// handed what lets its window come forward on the desktop.
BOOL SetForegroundWindow(HWND handle) {
  auto value = static_cast<std::uint32_t>(handle);
  if (!LookUpWindow(static_cast<HWND>(value & ~kWithOwnedWindows)) && host::IsPeerWindow(handle)) {
    return host::RaisePeerWindow(handle, host::CurrentEventSource().ActivationOfThisStart())
               ? TRUE
               : FALSE;
  }
  Window* window = host::windows::FindWindowRecord(static_cast<HWND>(value & ~kWithOwnedWindows));
  if (!window || window->IsChild()) return FALSE;
  host::windows::Activate(window);
  if (value & kWithOwnedWindows) {
    for (Window* owned : host::windows::OwnedBy(window->handle)) host::windows::RaiseWindow(owned);
  }
  return TRUE;
}

HWND GetForegroundWindow() { return TheStore().foreground; }

HWND SetFocus(HWND handle) {
  HWND previous = TheStore().focus;
  if (handle != HWND{} && !host::windows::FindWindowRecord(handle)) return HWND{};
  MoveFocus(handle);
  return previous;
}

HWND GetFocus() { return TheStore().focus; }

BOOL EnableWindow(HWND handle, BOOL enable) {
  Window* window = host::windows::FindWindowRecord(handle);
  if (!window) return FALSE;
  const bool wasDisabled = (window->style & WS_DISABLED) != 0;
  if (wasDisabled == !enable) return wasDisabled ? TRUE : FALSE;
  if (enable) {
    window->style &= ~WS_DISABLED;
  } else {
    window->style |= WS_DISABLED;
    if (IsWithin(LookUpWindow(TheStore().focus), handle)) MoveFocus(HWND{});
  }
  InvalidateRect(handle, nullptr, TRUE);
  SendMessageW(handle, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled ? TRUE : FALSE;
}

// Top-level windows only: this process's, the highest first, then those of
// other Wenlox processes that share the runtime directory. A copy on the
// same device whose windows are published elsewhere, or that has none yet,
// is found by the program's process scan instead (system/processes.h).
HWND FindWindowW(LPCWSTR className, LPCWSTR title) {
  std::vector<HWND> stacked = host::windows::StackedTopLevelWindows();
  for (auto handle = stacked.rbegin(); handle != stacked.rend(); ++handle) {
    const Window* window = LookUpWindow(*handle);
    if (window->destroying) continue;
    if (ClassMatches(*window, className) && TitleMatches(*window, title)) return *handle;
  }
  return host::FindPeerWindow(className, title);
}
