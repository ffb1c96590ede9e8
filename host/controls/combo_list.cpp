// The list that a combo box drops down: a top-most window of the device
// under the combo box, owned by its dialog, that lives for one choice. It
// holds the input while it is open, so a press anywhere else dismisses it
// and the keys are its own. It scrolls when the items do not all fit.
#include <algorithm>

#include "host/controls/combo_box.h"
#include "host/controls/control_paint.h"
#include "host/controls/control_state.h"
#include "host/controls/controls.h"
#include "host/controls/scroll_bar.h"
#include "host/drawing/screen.h"
#include "host/windowing/device_windows.h"
#include "host/windowing/input.h"
#include "host/windowing/modal_loop.h"

namespace host::controls {

namespace {

struct ListRun {
  bool done = false;
  int chosen = -1;
};

struct ListState {
  HWND combo{};
  ListRun* run = nullptr;
  int highlight = -1;
  int first = 0;  // the first item shown
  bool tracking = false;
  ScrollDrag drag;
};

const ComboState* ComboOf(const ListState& list) { return StateOf<ComboState>(list.combo); }

int ItemCount(const ListState& list) {
  const ComboState* combo = ComboOf(list);
  return combo ? static_cast<int>(combo->items.size()) : 0;
}

struct ListLayout {
  RECT client{};
  RECT items{};  // where the items show
  RECT bar{};    // empty when they all fit
  ScrollLines lines;
};

ListLayout LayOut(HWND window, const ListState& list) {
  ListLayout layout;
  GetClientRect(window, &layout.client);
  const int scale = ScreenScale();
  layout.items = Inset(layout.client, scale);
  const int rows = std::max(
      1, static_cast<int>(layout.items.bottom - layout.items.top) / ItemHeight(list.combo));
  layout.lines = ScrollLines{ItemCount(list), rows, list.first};
  if (layout.lines.CanScroll()) {
    layout.bar = RECT{layout.items.right - ScrollBarWidth(), layout.items.top, layout.items.right,
                      layout.items.bottom};
    layout.items.right = layout.bar.left;
  }
  return layout;
}

// The item under a point of the list's items; -1 outside them.
int ItemAt(const ListLayout& layout, const ListState& list, POINT point) {
  if (!Contains(layout.items, point)) return -1;
  const int index = list.first + (point.y - layout.items.top) / ItemHeight(list.combo);
  return index < ItemCount(list) ? index : -1;
}

void PaintItem(HDC dc, const ListState& list, const std::u16string& text, RECT row, bool lit) {
  const int scale = ScreenScale();
  if (lit) Fill(dc, row, GetSysColor(COLOR_HIGHLIGHT));
  row.left += 3 * scale;
  Label(dc, FontOfControl(list.combo), text, row,
        DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
        GetSysColor(lit ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
}

void Paint(HWND window) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window, &paint);
  const ListState* list = StateOf<ListState>(window);
  const ComboState* combo = list ? ComboOf(*list) : nullptr;
  if (list && combo) {
    const ListLayout layout = LayOut(window, *list);
    Fill(dc, layout.client, GetSysColor(COLOR_WINDOW));
    Frame(dc, layout.client, GetSysColor(COLOR_WINDOWTEXT), ScreenScale());
    const int height = ItemHeight(list->combo);
    for (int row = 0; row < layout.lines.page && list->first + row < ItemCount(*list); ++row) {
      const int index = list->first + row;
      const RECT rect{layout.items.left, layout.items.top + row * height, layout.items.right,
                      layout.items.top + (row + 1) * height};
      PaintItem(dc, *list, combo->items[static_cast<std::size_t>(index)], rect,
                index == list->highlight);
    }
    if (layout.lines.CanScroll()) {
      PaintScrollBar(dc, LayOutScrollBar(layout.bar, layout.lines), layout.lines);
    }
  }
  EndPaint(window, &paint);
}

void ShowFrom(HWND window, int first) {
  ListState* list = StateOf<ListState>(window);
  if (!list || list->first == first) return;
  list->first = first;
  InvalidateRect(window, nullptr, FALSE);
}

// The highlight moves to the item, and the list scrolls to keep it shown.
void Highlight(HWND window, int index) {
  ListState* list = StateOf<ListState>(window);
  if (!list || index < 0 || index >= ItemCount(*list)) return;
  list->highlight = index;
  const ScrollLines lines = LayOut(window, *list).lines;
  if (index < list->first) list->first = index;
  if (index >= list->first + lines.page) list->first = index - lines.page + 1;
  InvalidateRect(window, nullptr, FALSE);
}

void Choose(ListState* list, int index) {
  list->run->chosen = index;
  list->run->done = true;
}

void OnStylus(HWND window, UINT message, POINT point) {
  ListState* list = StateOf<ListState>(window);
  if (!list) return;
  const ListLayout layout = LayOut(window, *list);
  if (message == WM_LBUTTONDOWN && !Contains(layout.client, point)) {
    list->run->done = true;
    return;
  }
  const bool onBar = message == WM_LBUTTONDOWN && Contains(layout.bar, point);
  if (onBar || list->drag.active) {
    ShowFrom(window, FollowStylus(LayOutScrollBar(layout.bar, layout.lines), layout.lines, message,
                                  point, &list->drag));
    return;
  }
  const int index = ItemAt(layout, *list, point);
  if (message == WM_LBUTTONDOWN) list->tracking = true;
  if (!list->tracking) return;
  Highlight(window, index);
  if (message != WM_LBUTTONUP) return;
  list->tracking = false;
  if (index >= 0) Choose(list, index);
}

void OnKey(HWND window, WPARAM key) {
  ListState* list = StateOf<ListState>(window);
  if (!list) return;
  if (key == VK_UP || key == VK_DOWN) {
    Highlight(window, list->highlight + (key == VK_UP ? -1 : 1));
  } else if (key == VK_RETURN && list->highlight >= 0) {
    Choose(list, list->highlight);
  } else if (key == VK_RETURN || key == VK_ESCAPE || key == VK_TAB) {
    list->run->done = true;
  }
}

// Under the combo box as wide as it, as many items high as the template's
// height allows; above the combo box when the screen ends first.
RECT ListBounds(HWND combo, const ComboState& state) {
  RECT field{};
  GetWindowRect(combo, &field);
  const int scale = ScreenScale();
  const int height = ItemHeight(combo);
  const int room =
      std::max(height, state.droppedHeight - static_cast<int>(field.bottom - field.top));
  const int rows = std::clamp(static_cast<int>(state.items.size()), 1, std::max(1, room / height));
  const int listHeight = rows * height + 2 * scale;
  int top = field.bottom;
  if (top + listHeight > ScreenHeight()) top = field.top - listHeight;
  return RECT{field.left, top, field.right, top + listHeight};
}

HWND OpenList(HWND combo, const ComboState& state, ListRun* run) {
  const RECT bounds = ListBounds(combo, state);
  const windows::Window* owner = windows::TopLevelOf(windows::LookUpWindow(combo));
  HWND window = CreateWindowExW(WS_EX_TOPMOST, kComboListClass, u"", WS_POPUP, bounds.left,
                                bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
                                owner ? owner->handle : HWND{}, HMENU{}, kHostInstance, nullptr);
  if (window == HWND{}) return window;
  AttachState(window, ListState{combo, run, -1, 0, false, {}});
  Highlight(window, state.selection);
  input::HoldInput(window);
  SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
  return window;
}

}  // namespace

int ItemHeight(HWND combo) { return LineHeight(FontOfControl(combo)) + 2 * ScreenScale(); }

RECT DroppedItemRect(HWND combo, int index) {
  const ComboState* state = StateOf<ComboState>(combo);
  if (!state) return RECT{};
  const RECT list = ListBounds(combo, *state);
  const int height = ItemHeight(combo);
  const int top = list.top + ScreenScale() + index * height;
  return RECT{list.left + ScreenScale(), top, list.right - ScreenScale(), top + height};
}

int RunDroppedList(HWND combo) {
  const ComboState* state = StateOf<ComboState>(combo);
  if (!state) return -1;
  ListRun run;
  HWND window = OpenList(combo, *state, &run);
  if (window == HWND{}) return -1;
  // Ending the program dismisses the list: nothing is chosen.
  RunModalLoop(run.done, CancelAs{[&run] { run.done = true; }});
  input::HoldInput(HWND{});
  if (IsWindow(window)) DestroyWindow(window);
  return run.chosen;
}

LRESULT ComboListProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint(window);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
      OnStylus(window, message, PointOf(lParam));
      return 0;
    case WM_KEYDOWN:
      OnKey(window, wParam);
      return 0;
    case WM_DESTROY:
      if (ListState* list = StateOf<ListState>(window)) list->run->done = true;
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace host::controls
