/*
 * Keeps the window manager's records in one process-wide store and answers lookups, stacking, hit
 * tests and screen geometry from it. Windows name their parent and owner by handle, not by
 * pointer, so walks up the tree go back through the handle map and have an answer for a parent
 * that is gone. Top-level windows stack by the z-order list, children by handle order.
 */
#include "host/windowing/window_store.h"

#include <algorithm>

#include "host/drawing/screen.h"
#include "host/system/coordinates.h"

namespace host::windows {

namespace {

char16_t FoldCase(char16_t unit) {
  if (unit >= u'a' && unit <= u'z') return static_cast<char16_t>(unit - u'a' + u'A');
  return unit;
}

// The uppermost visible child holding the point wins and the search goes on inside it alone. A
// hidden child is skipped with its whole subtree.
Window* DeepestChildAt(Window* window, int x, int y) {
  std::vector<Window*> children = ChildrenOf(window->handle);
  // Later children lie above earlier ones.
  for (auto child = children.rbegin(); child != children.rend(); ++child) {
    if (!(*child)->visible) continue;
    if (RectContains(ScreenRect(*child), x, y)) return DeepestChildAt(*child, x, y);
  }
  return window;
}

}  // namespace

Store& TheStore() {
  static Store store;
  return store;
}

Window* LookUpWindow(HWND handle) {
  auto& windows = TheStore().windows;
  auto found = windows.find(static_cast<std::uint32_t>(handle));
  return found == windows.end() ? nullptr : found->second.get();
}

Window* FindWindowRecord(HWND handle) {
  Window* window = LookUpWindow(handle);
  if (!window) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return window;
}

bool SameClassName(const std::u16string& a, LPCWSTR b) {
  std::size_t index = 0;
  for (; b[index] != 0; ++index) {
    if (index >= a.size() || FoldCase(a[index]) != FoldCase(b[index])) return false;
  }
  // Rejects a mere prefix: "Edit" against "ED" leaves the loop with index 2, not 4.
  return index == a.size();
}

WindowClass* FindClass(LPCWSTR name, HINSTANCE instance) {
  for (auto& windowClass : TheStore().classes) {
    if (windowClass->instance != instance) continue;
    // An atom travels in the pointer value itself, so this test must come before anything reads
    // the name as a string.
    if (IS_INTRESOURCE(name)) {
      if (windowClass->atom == static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name))) {
        return windowClass.get();
      }
    } else if (SameClassName(windowClass->name, name)) {
      return windowClass.get();
    }
  }
  return nullptr;
}

Window* TopLevelOf(Window* window) {
  while (window && window->IsChild()) window = LookUpWindow(window->parent);
  return window;
}

// A child whose parent is not in the store counts as not shown, and so does null.
bool IsShownOnScreen(const Window* window) {
  while (window) {
    if (!window->visible) return false;
    if (!window->IsChild()) return true;
    window = LookUpWindow(window->parent);
  }
  return false;
}

POINT ScreenOrigin(const Window* window) {
  POINT origin{window->bounds.left, window->bounds.top};
  if (!window->IsChild()) return origin;
  const Window* parent = LookUpWindow(window->parent);
  if (!parent) return origin;
  POINT parentOrigin = ScreenOrigin(parent);
  // Added in 64 bits so that the sum cannot overflow before the clamp. A child at (10, 20) in a
  // parent at (100, 50) lands at (110, 70).
  return POINT{ClampCoordinate(std::int64_t{origin.x} + parentOrigin.x),
               ClampCoordinate(std::int64_t{origin.y} + parentOrigin.y)};
}

RECT ScreenRect(const Window* window) {
  POINT origin = ScreenOrigin(window);
  return RectAt(origin.x, origin.y, window->Width(), window->Height());
}

std::vector<HWND> StackedTopLevelWindows() {
  std::vector<HWND> stacked;
  // zOrder mixes both bands; two passes part them and keep the order within each. With only A
  // top-most, [A, B, C] becomes B, C, A.
  for (bool topMostBand : {false, true}) {
    for (HWND handle : TheStore().zOrder) {
      const Window* window = LookUpWindow(handle);
      if (window && window->IsTopMost() == topMostBand) stacked.push_back(handle);
    }
  }
  return stacked;
}

void RaiseWindow(Window* window) {
  auto& zOrder = TheStore().zOrder;
  // Erasing first keeps the handle in the list once. The list's end means the top of the window's
  // own band because StackedTopLevelWindows separates the bands.
  std::erase(zOrder, window->handle);
  zOrder.push_back(window->handle);
  if (window->visible) DamageWindowArea(window);
}

Window* WindowAtScreenPoint(int x, int y) {
  std::vector<HWND> stacked = StackedTopLevelWindows();
  for (auto handle = stacked.rbegin(); handle != stacked.rend(); ++handle) {
    Window* window = LookUpWindow(*handle);
    if (!window || !window->visible || window->destroying) continue;
    if (RectContains(ScreenRect(window), x, y)) return DeepestChildAt(window, x, y);
  }
  return nullptr;
}

std::vector<Window*> ChildrenOf(HWND parent) {
  std::vector<Window*> children;
  for (auto& [handle, window] : TheStore().windows) {
    if (window->IsChild() && window->parent == parent) children.push_back(window.get());
  }
  return children;
}

// A null owner matches the top-level windows that have no owner.
std::vector<Window*> OwnedBy(HWND owner) {
  std::vector<Window*> owned;
  for (auto& [handle, window] : TheStore().windows) {
    if (!window->IsChild() && window->owner == owner) owned.push_back(window.get());
  }
  return owned;
}

void DamageWindowArea(const Window* window) { DamageScreen(ScreenRect(window)); }

bool SurfacesFit(const Window* window, const RECT& bounds) {
  auto pixels = [](const RECT& rect) {
    return static_cast<std::uint64_t>(rect.right - rect.left) *
           static_cast<std::uint64_t>(rect.bottom - rect.top);
  };
  std::uint64_t total = pixels(bounds);
  for (const auto& [handle, other] : TheStore().windows) {
    // The window's stored size is left out because `bounds` replaces it. Growing 100x100 to
    // 200x100 beside a 50x50 window totals 20000 + 2500 = 22500.
    if (!other->IsChild() && other.get() != window) total += pixels(other->bounds);
  }
  return total <= kPixelBudget;
}

RECT WindowBounds(int x, int y, int width, int height) {
  const int sideX = ClampSide(width), sideY = ClampSide(height);
  // The upper limit depends on the clamped side: x at kCoordinateLimit with a side of 100 puts the
  // right edge, not the left, on the limit.
  const int left = std::clamp(x, -kCoordinateLimit, kCoordinateLimit - sideX);
  const int top = std::clamp(y, -kCoordinateLimit, kCoordinateLimit - sideY);
  return RECT{left, top, left + sideX, top + sideY};
}

}  // namespace host::windows
