// The desktop's keys as the device's virtual keys.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "host/events/x11_keys.h"
#include "platform/windows.h"

namespace {

struct KeyCase {
  unsigned long keysym;
  UINT virtualKey;
};

TEST(ViewKeys, EachDesktopKeyIsTheDeviceKeyOfTheSameName) {
  // Small and capital letters share one virtual key, and the left and right Control and Shift keys
  // fall together. XK_ISO_Left_Tab is what X11 commonly reports for Tab with Shift held, so it has
  // to be Tab as well.
  const KeyCase cases[] = {
      {XK_a, 'A'},
      {XK_z, 'Z'},
      {XK_A, 'A'},
      {XK_q, 'Q'},
      {XK_0, '0'},
      {XK_9, '9'},
      {XK_space, VK_SPACE},
      {XK_Return, VK_RETURN},
      {XK_KP_Enter, VK_RETURN},
      {XK_Escape, VK_ESCAPE},
      {XK_Tab, VK_TAB},
      {XK_ISO_Left_Tab, VK_TAB},
      {XK_BackSpace, VK_BACK},
      {XK_Control_L, VK_CONTROL},
      {XK_Control_R, VK_CONTROL},
      {XK_Shift_L, VK_SHIFT},
      {XK_Shift_R, VK_SHIFT},
      {XK_Alt_L, VK_MENU},
      {XK_Left, VK_LEFT},
      {XK_Up, VK_UP},
      {XK_Right, VK_RIGHT},
      {XK_Down, VK_DOWN},
      {XK_Home, VK_HOME},
      {XK_End, VK_END},
      {XK_Delete, VK_DELETE},
  };
  for (const KeyCase& key : cases) {
    EXPECT_EQ(host::x11::VirtualKeyOfKeysym(key.keysym), key.virtualKey) << "keysym " << key.keysym;
  }
}

// Zero is the answer for a key without a counterpart. The list has letters outside A to Z and the
// keypad's 5, which must not pass for the digit, and ends with keysym 0, which is no key.
TEST(ViewKeys, KeysTheDeviceHasNotAreNone) {
  const unsigned long others[] = {XK_F1,     XK_Insert,     XK_Page_Up,     XK_KP_5,
                                  XK_eacute, XK_Cyrillic_a, XK_bracketleft, 0};
  for (const unsigned long keysym : others) {
    EXPECT_EQ(host::x11::VirtualKeyOfKeysym(keysym), 0u) << "keysym " << keysym;
  }
}

}  // namespace
