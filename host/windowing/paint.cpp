// Invalid parts of windows, UpdateWindow, and what the drawing side sees of
// windows: their surfaces, their places and their paint state.
#include <vector>

#include "host/drawing/window_access.h"
#include "host/system/coordinates.h"
#include "host/system/event_source.h"
#include "host/windowing/paint_state.h"
#include "host/windowing/window_store.h"

using host::windows::LookUpWindow;
using host::windows::Window;

namespace {

// Invalid parts are kept as one rectangle that covers them all, so however
// many parts were invalidated, one WM_PAINT repaints them. Children share
// their parent's pixels: what the parent repaints under a visible child,
// the child paints again after it (a parent is older than its children,
// and paints come in the order the windows were made).
void AddInvalidPart(Window* window, const RECT* part, bool erase) {
  RECT client{0, 0, window->Width(), window->Height()};
  RECT invalid = part ? host::IntersectRects(*part, client) : client;
  if (host::IsEmptyRect(invalid)) return;
  window->update = window->updatePending ? host::UnionRects(window->update, invalid) : invalid;
  window->updatePending = true;
  window->eraseRequested = window->eraseRequested || erase;
  for (Window* child : host::windows::ChildrenOf(window->handle)) {
    if (!child->visible) continue;
    const RECT under = host::ShiftedRect(invalid, -std::int64_t{child->bounds.left},
                                         -std::int64_t{child->bounds.top});
    AddInvalidPart(child, &under, erase);
  }
}

}  // namespace

namespace host::windows {

void InvalidateWhole(Window* window) { AddInvalidPart(window, nullptr, true); }

}  // namespace host::windows

BOOL InvalidateRect(HWND handle, const RECT* rect, BOOL erase) {
  if (handle == HWND{}) {
    for (auto& [value, window] : host::windows::TheStore().windows) {
      AddInvalidPart(window.get(), nullptr, erase != FALSE);
    }
    return TRUE;
  }
  Window* window = host::windows::FindWindowRecord(handle);
  if (!window) return FALSE;
  AddInvalidPart(window, rect, erase != FALSE);
  return TRUE;
}

// Paints at once, without the queue, when a part is invalid.
BOOL UpdateWindow(HWND handle) {
  Window* window = host::windows::FindWindowRecord(handle);
  if (!window) return FALSE;
  if (window->updatePending && host::windows::IsShownOnScreen(window)) {
    SendMessageW(handle, WM_PAINT, 0, 0);
  }
  return TRUE;
}

namespace host {

// In the order the message loop takes them, parents before their children;
// a paint that invalidates another window has it painted in the next round,
// and a window that never validates itself stops the rounds.
void PaintWhatTheScreenWaitsFor() {
  constexpr int kMostRounds = 8;
  static bool painting = false;
  if (ScreenIsWatched() || painting) return;
  painting = true;
  std::vector<HWND> due;
  for (int round = 0; round < kMostRounds; ++round) {
    due.clear();
    for (const auto& [handle, window] : windows::TheStore().windows) {
      if (window->updatePending && !window->destroying && windows::IsShownOnScreen(window.get())) {
        due.push_back(window->handle);
      }
    }
    if (due.empty()) break;
    for (const HWND handle : due) UpdateWindow(handle);
  }
  painting = false;
}

bool WindowDrawTarget(HWND handle, DrawTarget* target) {
  Window* window = LookUpWindow(handle);
  Window* topLevel = windows::TopLevelOf(window);
  if (!window || !topLevel) return false;
  POINT origin = windows::ScreenOrigin(window);
  POINT topOrigin = windows::ScreenOrigin(topLevel);
  *target = DrawTarget{&topLevel->surface,
                       origin.x - topOrigin.x,
                       origin.y - topOrigin.y,
                       window->Width(),
                       window->Height(),
                       origin.x,
                       origin.y};
  return true;
}

void ListVisibleTopLevelWindows(std::vector<HWND>* visible) {
  visible->clear();
  for (bool topMostBand : {false, true}) {
    for (HWND handle : windows::TheStore().zOrder) {
      const Window* window = LookUpWindow(handle);
      if (window && window->visible && window->IsTopMost() == topMostBand) {
        visible->push_back(handle);
      }
    }
  }
}

const Surface* TopLevelSurface(HWND handle, int* screenX, int* screenY) {
  const Window* window = LookUpWindow(handle);
  if (!window || window->IsChild()) return nullptr;
  if (screenX) *screenX = window->bounds.left;
  if (screenY) *screenY = window->bounds.top;
  return &window->surface;
}

bool WindowUpdateRect(HWND handle, RECT* rect) {
  const Window* window = LookUpWindow(handle);
  if (!window || !window->updatePending) return false;
  if (rect) *rect = window->update;
  return true;
}

bool WindowEraseRequested(HWND handle) {
  const Window* window = LookUpWindow(handle);
  return window && window->updatePending && window->eraseRequested;
}

void ValidateWindow(HWND handle) {
  Window* window = LookUpWindow(handle);
  if (!window) return;
  window->updatePending = false;
  window->eraseRequested = false;
  window->update = RECT{};
}

}  // namespace host
