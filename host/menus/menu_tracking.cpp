// TrackPopupMenuEx: the open menu, its levels, the stylus and the keys on
// them, and its nested loop.
//
// The root level's window holds the input while the menu is open, so every
// tap and key comes to the menu, wherever it lands: a tap outside every
// level dismisses the menu. The loop goes on dispatching the thread's other
// messages (ticks and paints included) until the menu closes; the chosen
// command is posted to the owner only after the levels are gone.
#include "host/menus/menu_tracking.h"

#include <algorithm>

#include "host/menus/open_menus.h"
#include "host/windowing/input.h"
#include "host/windowing/modal_loop.h"
#include "host/windowing/window_store.h"

namespace host::menu_tracking {

namespace {

Tracking* open = nullptr;

const std::vector<menus::MenuItem>* ItemsOf(const Level& level) {
  const menus::Menu* menu = menus::LookUpMenu(level.menu);
  return menu ? &menu->items : nullptr;
}

// An item that the level shows: one appended while it is open is not.
const menus::MenuItem* ItemOf(const Level& level, int index) {
  const std::vector<menus::MenuItem>* items = ItemsOf(level);
  if (!items || index < 0) return nullptr;
  auto position = static_cast<std::size_t>(index);
  if (position >= items->size() || position >= level.layout.items.size()) return nullptr;
  return &(*items)[position];
}

RECT ItemOnScreen(const Level& level, std::size_t index) {
  RECT rect = level.layout.items[index];
  const RECT& bounds = level.layout.bounds;
  return RECT{rect.left + bounds.left, rect.top + bounds.top, rect.right + bounds.left,
              rect.bottom + bounds.top};
}

void Highlight(Level& level, int index) {
  if (level.highlighted == index) return;
  level.highlighted = index;
  InvalidateRect(level.window, nullptr, FALSE);
}

// Levels from `first` on go, the innermost first.
void CloseLevelsFrom(Tracking& tracking, std::size_t first) {
  while (tracking.levels.size() > first) {
    HWND window = tracking.levels.back().window;
    tracking.levels.pop_back();
    if (IsWindow(window)) DestroyWindow(window);
  }
}

bool OpenLevel(Tracking& tracking, HMENU menu, const menu_layout::Layout& layout) {
  HWND window = CreateLevelWindow(layout.bounds, tracking.owner);
  if (window == HWND{}) return false;
  tracking.levels.push_back(Level{menu, window, layout, -1});
  return true;
}

// The submenu of item `index` of level `parent` replaces whatever was open
// beyond that level, unless it is already the one open.
void OpenSubmenu(Tracking& tracking, std::size_t parent, int index) {
  const menus::MenuItem* item = ItemOf(tracking.levels[parent], index);
  if (!item || !item->OpensSubmenu()) return;
  bool shown =
      tracking.levels.size() > parent + 1 && tracking.levels[parent + 1].menu == item->submenu;
  if (shown) return;
  CloseLevelsFrom(tracking, parent + 1);
  const menus::Menu* submenu = menus::LookUpMenu(item->submenu);
  if (!submenu) return;
  const Level& opener = tracking.levels[parent];
  RECT row = ItemOnScreen(opener, static_cast<std::size_t>(index));
  OpenLevel(tracking, item->submenu,
            menu_layout::LayOutBeside(submenu->items, opener.layout.bounds, row));
}

// The menu closes as soon as its loop has handled the current message; the
// input is let go at once, so that nothing nested in that message waits
// for it.
void Close(Tracking& tracking) {
  tracking.done = true;
  input::HoldInput(HWND{});
}

void Choose(Tracking& tracking, UINT command) {
  tracking.chosen = command;
  Close(tracking);
}

// The innermost level under the point, or -1.
int LevelAt(const Tracking& tracking, POINT point) {
  for (std::size_t i = tracking.levels.size(); i-- > 0;) {
    const RECT& bounds = tracking.levels[i].layout.bounds;
    if (point.x >= bounds.left && point.x < bounds.right && point.y >= bounds.top &&
        point.y < bounds.bottom) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// The stylus on item `index` of a level, pressed or moved: it is
// highlighted, and a submenu it opens shows beside it.
void PointAt(Tracking& tracking, std::size_t levelIndex, int index) {
  const menus::MenuItem* item = ItemOf(tracking.levels[levelIndex], index);
  if (!item || !item->OpensSubmenu()) CloseLevelsFrom(tracking, levelIndex + 1);
  Highlight(tracking.levels[levelIndex], item && !item->separator ? index : -1);
  if (item && item->OpensSubmenu()) OpenSubmenu(tracking, levelIndex, index);
}

// The next item from `from` in the direction `step` that is not a
// separator, coming round at the ends; -1 when there is none.
int NextSelectable(const std::vector<menus::MenuItem>& items, int from, int step) {
  int count = static_cast<int>(items.size());
  int start = from >= 0 ? from : (step > 0 ? -1 : count);
  for (int tried = 1; tried <= count; ++tried) {
    int index = ((start + step * tried) % count + count) % count;
    if (!items[static_cast<std::size_t>(index)].separator) return index;
  }
  return -1;
}

void MoveHighlight(Level& level, int step) {
  const std::vector<menus::MenuItem>* items = ItemsOf(level);
  if (items) Highlight(level, NextSelectable(*items, level.highlighted, step));
}

// Right and Enter open the highlighted item's submenu, with its first item
// highlighted; Enter also chooses a command.
void Enter(Tracking& tracking, bool choose) {
  std::size_t innermost = tracking.levels.size() - 1;
  Level& level = tracking.levels[innermost];
  const menus::MenuItem* item = ItemOf(level, level.highlighted);
  if (!item) return;
  if (item->IsCommand()) {
    if (choose) Choose(tracking, item->command);
    return;
  }
  OpenSubmenu(tracking, innermost, level.highlighted);
  if (tracking.levels.size() > innermost + 1) MoveHighlight(tracking.levels.back(), 1);
}

// Left and Escape close the innermost submenu; Escape at the root dismisses.
void Back(Tracking& tracking, bool dismissAtRoot) {
  if (tracking.levels.size() > 1) {
    CloseLevelsFrom(tracking, tracking.levels.size() - 1);
  } else if (dismissAtRoot) {
    Close(tracking);
  }
}

// The owner or a level's menu went away behind the menu's back.
bool LostItsGround(const Tracking& tracking) {
  if (!IsWindow(tracking.owner)) return true;
  return std::any_of(tracking.levels.begin(), tracking.levels.end(),
                     [](const Level& level) { return !menus::LookUpMenu(level.menu); });
}

OpenMenuLevel Describe(const Level& level) {
  OpenMenuLevel described{level.menu, level.window, level.layout.bounds, {}, level.highlighted};
  const std::vector<menus::MenuItem>* items = ItemsOf(level);
  if (!items) return described;
  std::size_t count = std::min(items->size(), level.layout.items.size());
  for (std::size_t i = 0; i < count; ++i) {
    const menus::MenuItem& item = (*items)[i];
    described.items.push_back(OpenMenuItem{item.text, item.command, item.separator,
                                           item.OpensSubmenu(), ItemOnScreen(level, i)});
  }
  return described;
}

// Lets go of the open menu also when a test's failure unwinds its loop.
struct OpenMenuScope {
  explicit OpenMenuScope(Tracking* tracking) { open = tracking; }
  ~OpenMenuScope() {
    input::HoldInput(HWND{});
    open = nullptr;
  }
  OpenMenuScope(const OpenMenuScope&) = delete;
  OpenMenuScope& operator=(const OpenMenuScope&) = delete;
};

// Fails, with the last error set, for what cannot be shown.
bool CanShow(HMENU menu, UINT flags, HWND owner, const TPMPARAMS* exclusion) {
  if (open) {
    SetLastError(ERROR_POPUP_ALREADY_ACTIVE);
    return false;
  }
  if (!menus::FindMenu(menu) || !windows::FindWindowRecord(owner)) return false;
  if (flags == 0 && !exclusion) return true;
  SetLastError(ERROR_INVALID_PARAMETER);
  return false;
}

// Shows the root level and runs the loop until the menu closes; false when
// the root cannot be shown.
bool Run(Tracking& tracking, HMENU menu, POINT corner) {
  const menus::Menu* root = menus::LookUpMenu(menu);
  if (!OpenLevel(tracking, menu, menu_layout::LayOutAt(root->items, corner))) return false;
  input::HoldInput(tracking.levels.front().window);
  // Ending the program dismisses the menu: no command is sent.
  RunModalLoop(tracking.done, CancelAs{[&tracking] { Close(tracking); }}, [&tracking] {
    if (LostItsGround(tracking)) Close(tracking);
  });
  CloseLevelsFrom(tracking, 0);
  return true;
}

}  // namespace

Tracking* OpenTracking() { return open; }

Level* LevelOfWindow(HWND window) {
  if (!open) return nullptr;
  for (Level& level : open->levels) {
    if (level.window == window) return &level;
  }
  return nullptr;
}

void OnStylus(UINT message, POINT point) {
  if (!open || open->done) return;
  int levelIndex = LevelAt(*open, point);
  if (levelIndex < 0) {
    if (message == WM_LBUTTONDOWN) Close(*open);
    return;
  }
  auto level = static_cast<std::size_t>(levelIndex);
  int index = menu_layout::ItemAt(open->levels[level].layout, point);
  if (message != WM_LBUTTONUP) {
    PointAt(*open, level, index);
    return;
  }
  const menus::MenuItem* item = ItemOf(open->levels[level], index);
  if (item && item->IsCommand()) Choose(*open, item->command);
}

void OnKey(UINT key) {
  if (!open || open->done || open->levels.empty()) return;
  if (key == VK_UP) MoveHighlight(open->levels.back(), -1);
  if (key == VK_DOWN) MoveHighlight(open->levels.back(), 1);
  if (key == VK_RIGHT || key == VK_RETURN) Enter(*open, key == VK_RETURN);
  if (key == VK_LEFT || key == VK_ESCAPE) Back(*open, key == VK_ESCAPE);
}

// A level's window destroyed by anyone but the menu itself: its owner is
// being destroyed, and the menu closes with it.
void OnLevelWindowGone(HWND window) {
  if (LevelOfWindow(window)) Close(*open);
}

}  // namespace host::menu_tracking

namespace host {

std::vector<OpenMenuLevel> OpenMenuLevels() {
  std::vector<OpenMenuLevel> levels;
  if (!menu_tracking::open) return levels;
  for (const menu_tracking::Level& level : menu_tracking::open->levels) {
    levels.push_back(menu_tracking::Describe(level));
  }
  return levels;
}

bool FindOpenMenuItem(const std::u16string& text, POINT* centre) {
  std::vector<OpenMenuLevel> levels = OpenMenuLevels();
  for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
    for (const OpenMenuItem& item : level->items) {
      if (item.separator || item.text != text) continue;
      *centre =
          POINT{(item.rect.left + item.rect.right) / 2, (item.rect.top + item.rect.bottom) / 2};
      return true;
    }
  }
  return false;
}

}  // namespace host

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner,
                      const TPMPARAMS* exclusion) {
  using host::menu_tracking::Tracking;
  if (!host::menu_tracking::CanShow(menu, flags, owner, exclusion)) return FALSE;
  Tracking tracking{owner, {}, {}, false};
  host::menu_tracking::OpenMenuScope scope(&tracking);
  if (!host::menu_tracking::Run(tracking, menu, POINT{x, y})) return FALSE;
  if (tracking.chosen && IsWindow(owner)) {
    PostMessageW(owner, WM_COMMAND, MAKEWPARAM(LOWORD(*tracking.chosen), 0), 0);
  }
  return TRUE;
}
