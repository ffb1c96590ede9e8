// Which device key a key of the desktop's keyboard is.
#pragma once

#include "platform/types.h"

namespace host::x11 {

// The virtual key of an X keysym as the keyboard's first level gives it:
// letters as upper-case ASCII, digits, space, Control, Shift, Alt, Enter,
// Escape, Tab, Backspace and the arrows; 0 for a key the device has not.
UINT VirtualKeyOfKeysym(unsigned long keysym);

}  // namespace host::x11
