/*
 * Turns key presses into focus moves and commands for a dialog. TakeDialogKey finds the focused
 * control, then either sends WM_COMMAND to the dialog or has Following walk an ordered list of
 * controls until one passes a test: Tab walks the dialog's controls, an arrow the focused
 * control's group. No state is kept here; focus, styles and visibility are looked up again at each
 * key.
 */
#include "host/dialogs/dialog_navigation.h"

#include <algorithm>

#include "host/controls/control_groups.h"
#include "host/controls/control_state.h"
#include "host/controls/dialog_codes.h"
#include "platform/control_messages.h"

namespace host::dialogs {

namespace {

using controls::ControlsOf;
using controls::GroupOf;
using controls::StyleOf;

bool CanTakeFocus(HWND control) {
  const windows::Window* record = windows::LookUpWindow(control);
  if (!record || !record->visible || record->disabled || (record->style & WS_DISABLED)) {
    return false;
  }
  return (SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_STATIC) == 0;
}

bool IsTabStop(HWND control) { return (StyleOf(control) & WS_TABSTOP) && CanTakeFocus(control); }

// Climbs from the window through its parents and stops at the first one that is not a child
// window, so keys aimed at a separate top-level window are left alone.
bool IsInside(HWND window, HWND dialog) {
  for (const windows::Window* record = windows::LookUpWindow(window); record;
       record = record->IsChild() ? windows::LookUpWindow(record->parent) : nullptr) {
    if (record->handle == dialog) return true;
  }
  return false;
}

// The focused control of the dialog, or the control a key was aimed at.
HWND FocusedControl(HWND dialog, HWND aimedAt) {
  HWND focus = GetFocus();
  if (IsInside(focus, dialog) && focus != dialog) return focus;
  return aimedAt != dialog ? aimedAt : HWND{};
}

// The next control after `from` (or before it) in `order` that passes,
// wrapping around; none when no control passes.
template <typename Passes>
HWND Following(const std::vector<HWND>& order, HWND from, bool backwards, Passes passes) {
  const auto count = static_cast<std::ptrdiff_t>(order.size());
  const auto found = std::find(order.begin(), order.end(), from);
  // A `from` that is not in the list starts just outside it: forwards, -1 makes the first step
  // land on 0; backwards, 0 makes it land on the last control.
  std::ptrdiff_t index = found == order.end() ? (backwards ? 0 : -1) : found - order.begin();
  for (std::ptrdiff_t step = 1; step <= count; ++step) {
    // The remainder of a negative number is negative in C++, hence the added count: backwards from
    // 0 among 5 controls, -1 % 5 + 5 gives 4. The last step returns to `from` itself.
    const std::ptrdiff_t next = ((index + (backwards ? -step : step)) % count + count) % count;
    if (passes(order[static_cast<std::size_t>(next)])) return order[static_cast<std::size_t>(next)];
  }
  return HWND{};
}

void MoveAlongTabStops(HWND dialog, HWND from, bool backwards) {
  HWND next = Following(ControlsOf(dialog), from, backwards, IsTabStop);
  if (next != HWND{}) SetFocus(next);
}

// An automatic radio button that the arrows reach is checked as by a tap.
void MoveWithinGroup(HWND from, bool backwards) {
  HWND next = Following(GroupOf(from), from, backwards, CanTakeFocus);
  // Coming back to `from` means no other control in the group can take the focus, so it is not
  // clicked again.
  if (next == HWND{} || next == from) return;
  SetFocus(next);
  if (SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)
    SendMessageW(next, BM_CLICK, 0, 0);
}

void SendCommand(HWND dialog, int id) {
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
               controls::AsLParam(ItemOf(dialog, id)));
}

bool IsArrow(WPARAM key) {
  return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
}

}  // namespace

HWND FirstTabStop(HWND dialog) { return Following(ControlsOf(dialog), HWND{}, false, IsTabStop); }

bool TakeDialogKey(HWND dialog, const MSG& message) {
  if (message.message != WM_KEYDOWN || !IsInside(message.hwnd, dialog)) return false;
  const WPARAM key = message.wParam;
  HWND focused = FocusedControl(dialog, message.hwnd);
  if (key == VK_TAB) {
    MoveAlongTabStops(dialog, focused, GetKeyState(static_cast<int>(VK_SHIFT)) < 0);
  } else if (key == VK_RETURN) {
    SendCommand(dialog, IDOK);
  } else if (key == VK_ESCAPE) {
    SendCommand(dialog, IDCANCEL);
  } else if (IsArrow(key) && focused != HWND{} &&
             !(SendMessageW(focused, WM_GETDLGCODE, 0, 0) & DLGC_WANTARROWS)) {
    MoveWithinGroup(focused, key == VK_LEFT || key == VK_UP);
  } else {
    // An arrow that the focused control wants also ends here, and the caller learns that the key
    // is still to be handled.
    return false;
  }
  return true;
}

}  // namespace host::dialogs
