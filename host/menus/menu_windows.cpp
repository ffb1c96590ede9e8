// The windows of an open menu's levels: one top-most window of the device's
// own per level, which paints its level and hands its input to the menu.
#include "host/menus/menu_tracking.h"
#include "host/windowing/device_windows.h"

namespace host::menu_tracking {

namespace {

constexpr const char16_t* kLevelClass = u"MenuLevel";

// The stylus message's point, in the window's client coordinates (which
// lie outside it while it holds the input), on the screen.
POINT ScreenPointOf(HWND window, LPARAM where) {
  RECT bounds{};
  GetWindowRect(window, &bounds);
  auto value = static_cast<std::uintptr_t>(where);
  return POINT{bounds.left + static_cast<SHORT>(LOWORD(value)),
               bounds.top + static_cast<SHORT>(HIWORD(value))};
}

void PaintLevel(HWND window) {
  const Level* level = LevelOfWindow(window);
  const menus::Menu* menu = level ? menus::LookUpMenu(level->menu) : nullptr;
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window, &paint);
  if (menu) menu_layout::Paint(dc, level->layout, menu->items, level->highlighted);
  EndPaint(window, &paint);
}

LRESULT LevelProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      PaintLevel(window);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
      OnStylus(message, ScreenPointOf(window, lParam));
      return 0;
    case WM_KEYDOWN:
      OnKey(static_cast<UINT>(wParam));
      return 0;
    case WM_DESTROY:
      OnLevelWindowGone(window);
      return 0;
    case WM_CLOSE:
      return 0;  // a menu closes only as a menu does
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

HWND CreateLevelWindow(const RECT& bounds, HWND owner) {
  RegisterDeviceClass(kLevelClass, LevelProcedure);
  HWND window = CreateWindowExW(WS_EX_TOPMOST, kLevelClass, u"", WS_POPUP, bounds.left, bounds.top,
                                bounds.right - bounds.left, bounds.bottom - bounds.top, owner,
                                HMENU{}, kHostInstance, nullptr);
  if (window == HWND{}) return HWND{};
  SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
  return window;
}

}  // namespace host::menu_tracking
