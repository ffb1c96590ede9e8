#include "host/events/x11_keys.h"

#include <X11/keysym.h>

#include <array>
#include <utility>

#include "platform/windows.h"

namespace host::x11 {

namespace {

constexpr std::array<std::pair<unsigned long, UINT>, 20> kNamedKeys{{
    {XK_Return, VK_RETURN},     {XK_KP_Enter, VK_RETURN},   {XK_Escape, VK_ESCAPE},
    {XK_Tab, VK_TAB},           {XK_ISO_Left_Tab, VK_TAB},  {XK_BackSpace, VK_BACK},
    {XK_space, VK_SPACE},       {XK_Shift_L, VK_SHIFT},     {XK_Shift_R, VK_SHIFT},
    {XK_Control_L, VK_CONTROL}, {XK_Control_R, VK_CONTROL}, {XK_Alt_L, VK_MENU},
    {XK_Alt_R, VK_MENU},        {XK_Left, VK_LEFT},         {XK_Up, VK_UP},
    {XK_Right, VK_RIGHT},       {XK_Down, VK_DOWN},         {XK_Home, VK_HOME},
    {XK_End, VK_END},           {XK_Delete, VK_DELETE},
}};

}  // namespace

UINT VirtualKeyOfKeysym(unsigned long keysym) {
  // Windows key codes for letters are their upper-case ASCII codes, so both cases give one key:
  // XK_c is XK_a + 2 and becomes 'C'.
  if (keysym >= XK_a && keysym <= XK_z) return static_cast<UINT>('A' + (keysym - XK_a));
  if (keysym >= XK_A && keysym <= XK_Z) return static_cast<UINT>('A' + (keysym - XK_A));
  if (keysym >= XK_0 && keysym <= XK_9) return static_cast<UINT>('0' + (keysym - XK_0));
  for (const auto& [named, virtualKey] : kNamedKeys) {
    if (named == keysym) return virtualKey;
  }
  // The view's Key ignores 0, so such a key never reaches the program.
  return 0;
}

}  // namespace host::x11
