// The open popup menu and its levels, between the tracking loop and the
// levels' windows. Internal to the host's menu files.
#pragma once

#include <optional>
#include <vector>

#include "host/menus/menu_layout.h"

namespace host::menu_tracking {

struct Level {
  HMENU menu{};
  HWND window{};
  menu_layout::Layout layout;
  int highlighted = -1;
};

struct Tracking {
  HWND owner{};
  std::vector<Level> levels;  // the root first
  std::optional<UINT> chosen;
  bool done = false;
};

// The menu being shown, or null.
Tracking* OpenTracking();
// The level of the open menu that this window shows, or null.
Level* LevelOfWindow(HWND window);

// What the levels' windows receive, handed to the open menu: the stylus at
// a screen point, a key going down, a level's window going away.
void OnStylus(UINT message, POINT point);
void OnKey(UINT key);
void OnLevelWindowGone(HWND window);

// A shown, top-most window of the device's own for a level, owned by the
// menu's owner and not taking the activation from it.
HWND CreateLevelWindow(const RECT& bounds, HWND owner);

}  // namespace host::menu_tracking
