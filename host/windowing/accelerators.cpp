// Translating key presses with an accelerator table, against the state of
// Control, Shift and Alt.
#include "host/resources/accelerator_tables.h"
#include "platform/windows.h"

namespace {

// GetKeyState sets the top bit of its result while the key is down, which makes the value
// negative.
bool KeyIsDown(int virtualKey) { return GetKeyState(virtualKey) < 0; }

bool EntryMatches(const ACCEL& entry, WPARAM key) {
  if (!(entry.fVirt & FVIRTKEY) || entry.key != key) return false;
  // The modifiers must agree both ways: an entry for Control+S does not match while Shift is held
  // as well.
  return ((entry.fVirt & FCONTROL) != 0) == KeyIsDown(VK_CONTROL) &&
         ((entry.fVirt & FSHIFT) != 0) == KeyIsDown(VK_SHIFT) &&
         ((entry.fVirt & FALT) != 0) == KeyIsDown(VK_MENU);
}

}  // namespace

int TranslateAcceleratorW(HWND window, HACCEL table, MSG* message) {
  const std::vector<ACCEL>* entries = host::AcceleratorEntries(table);
  if (entries == nullptr || message == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (message->message != WM_KEYDOWN || window == HWND{}) return 0;
  for (const ACCEL& entry : *entries) {
    if (!EntryMatches(entry, message->wParam)) continue;
    // The 1 in the high word marks the command as an accelerator's. The first matching entry wins,
    // and the window has handled the command before this returns.
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
    return 1;
  }
  return 0;
}
