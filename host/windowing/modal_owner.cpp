// The owner of a modal thing, disabled while it is open.
#include "host/windowing/modal_loop.h"
#include "host/windowing/window_store.h"

namespace host {

namespace {

// Keeps the owner's top-level window disabled for the lifetime of a ModalOwner. The constructor
// notes the foreground, the focus and the old flag before it disables anything, since the
// destructor restores from those notes.
windows::Window* OwnerRecord(HWND owner) {
  return windows::TopLevelOf(windows::LookUpWindow(owner));
}

}  // namespace

ModalOwner::ModalOwner(HWND owner)
    : owner_(owner), foreground_(GetForegroundWindow()), focus_(GetFocus()) {
  windows::Window* record = OwnerRecord(owner);
  if (!record) return;
  owner_ = record->handle;
  ownerWasDisabled_ = record->disabled;
  record->disabled = true;
}

ModalOwner::~ModalOwner() {
  if (windows::Window* record = windows::LookUpWindow(owner_)) {
    // With two nested on one owner, the inner noted true and leaves it disabled; the outer then
    // restores false.
    record->disabled = ownerWasDisabled_;
  }
  if (IsWindow(foreground_)) SetForegroundWindow(foreground_);
  if (IsWindow(focus_)) SetFocus(focus_);
}

}  // namespace host
