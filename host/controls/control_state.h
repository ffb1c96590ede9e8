// The state that a window class of the device keeps for each of its
// windows, held in the window's own record so that it goes with it.
//
// A procedure looks its state up again after anything that may have
// destroyed the window (a notification to the parent, a nested loop).
#pragma once

#include <any>

#include "host/windowing/window_store.h"

namespace host::controls {

template <typename State>
State* StateOf(HWND window) {
  windows::Window* record = windows::LookUpWindow(window);
  return record ? std::any_cast<State>(&record->control) : nullptr;
}

template <typename State>
State* AttachState(HWND window, State state) {
  windows::Window* record = windows::LookUpWindow(window);
  if (!record) return nullptr;
  record->control = std::move(state);
  return std::any_cast<State>(&record->control);
}

// The id a dialog's control was made with (its menu handle).
inline WORD ControlId(HWND control) {
  const windows::Window* record = windows::LookUpWindow(control);
  return record ? static_cast<WORD>(record->menu) : 0;
}

inline DWORD StyleOf(HWND window) {
  const windows::Window* record = windows::LookUpWindow(window);
  return record ? record->style : 0;
}

inline LPARAM AsLParam(HWND window) { return static_cast<LPARAM>(window); }
inline HWND WindowOf(LPARAM value) { return static_cast<HWND>(static_cast<std::uint32_t>(value)); }

// A stylus message's point in the window's client coordinates.
inline POINT PointOf(LPARAM where) {
  return POINT{static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(where))),
               static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(where)))};
}

inline bool Contains(const RECT& rect, POINT point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
         point.y < rect.bottom;
}

// Sends the parent a control's notification: WM_COMMAND with the id and the
// code in wParam, the control in lParam.
inline void Notify(HWND control, WORD code) {
  const windows::Window* record = windows::LookUpWindow(control);
  if (!record || !record->IsChild()) return;
  SendMessageW(record->parent, WM_COMMAND, MAKEWPARAM(ControlId(control), code), AsLParam(control));
}

}  // namespace host::controls
