// The device's system colours: white caption text on the blue taskbar, black
// text on white windows, grey buttons, blue selection.
#include <array>

#include "platform/gdi.h"

namespace {

constexpr int kColorCount = 25;

constexpr std::array<COLORREF, kColorCount> kSystemColors = {
    RGB(0xC0, 0xC0, 0xC0),  // 0 scroll bars
    RGB(0x3A, 0x6E, 0xA5),  // 1 the desktop
    RGB(0x0F, 0x4B, 0xB4),  // 2 active caption
    RGB(0x80, 0x80, 0x80),  // 3 inactive caption
    RGB(0xFF, 0xFF, 0xFF),  // 4 menu
    RGB(0xFF, 0xFF, 0xFF),  // 5 window
    RGB(0x00, 0x00, 0x00),  // 6 window frame
    RGB(0x00, 0x00, 0x00),  // 7 menu text
    RGB(0x00, 0x00, 0x00),  // 8 window text
    RGB(0xFF, 0xFF, 0xFF),  // 9 caption text
    RGB(0xC0, 0xC0, 0xC0),  // 10 active border
    RGB(0xC0, 0xC0, 0xC0),  // 11 inactive border
    RGB(0x80, 0x80, 0x80),  // 12 application workspace
    RGB(0x31, 0x6A, 0xC5),  // 13 highlight
    RGB(0xFF, 0xFF, 0xFF),  // 14 highlight text
    RGB(0xD6, 0xD3, 0xCE),  // 15 button face
    RGB(0x80, 0x80, 0x80),  // 16 button shadow
    RGB(0x80, 0x80, 0x80),  // 17 grey text
    RGB(0x00, 0x00, 0x00),  // 18 button text
    RGB(0xD4, 0xD0, 0xC8),  // 19 inactive caption text
    RGB(0xFF, 0xFF, 0xFF),  // 20 button highlight
    RGB(0x40, 0x40, 0x40),  // 21 3D dark shadow
    RGB(0xE0, 0xE0, 0xE0),  // 22 3D light
    RGB(0x00, 0x00, 0x00),  // 23 tooltip text
    RGB(0xFF, 0xFF, 0xE1),  // 24 tooltip background
};

}  // namespace

// The index may carry the system-colour flag or not; an unknown one is black.
DWORD GetSysColor(int index) {
  const int plain = index & ~SYS_COLOR_INDEX_FLAG;
  if (plain < 0 || plain >= kColorCount) return 0;
  return kSystemColors[static_cast<std::size_t>(plain)];
}
