// Where windows are and whether they show: visibility, position, size,
// z-order, rectangles, the family and the title.
#include <algorithm>

#include "host/drawing/screen.h"
#include "host/windowing/device_windows.h"
#include "host/windowing/window_store.h"

using host::windows::FindWindowRecord;
using host::windows::Window;

namespace {

// Runs the callback set by FollowOwnedWindows after an owned window is shown, hidden, or moved or
// resized while visible. Children are skipped because they have a parent and not an owner to tell.
void TellOwnerOfPlace(const Window* window) {
  if (window->IsChild()) return;
  const Window* owner = host::windows::LookUpWindow(window->owner);
  if (owner && owner->ownedPlaceChanged) owner->ownedPlaceChanged();
}

// A window that takes no input (the owner of an open modal thing) is shown
// without taking the foreground from it.
void ShowOnScreen(Window* window, bool activate) {
  window->visible = true;
  host::windows::InvalidateWhole(window);
  host::windows::DamageWindowArea(window);
  TellOwnerOfPlace(window);
  if (activate && !window->IsChild() && !window->disabled) host::windows::Activate(window);
}

// The area is damaged before the flag is cleared. The helpers here keep to this: DamageWindowArea
// is called only while the window counts as visible.
void HideFromScreen(Window* window) {
  host::windows::DamageWindowArea(window);
  window->visible = false;
  host::windows::PassActivationFrom(window);
  TellOwnerOfPlace(window);
}

// A window's backing surface follows its size; what was drawn stays where
// the old and the new size overlap.
void ResizeSurface(Window* window) {
  // Children draw into the surface of their top-level window and have none of their own to resize.
  if (window->IsChild()) return;
  host::Surface resized;
  resized.Resize(window->Width(), window->Height(), 0x00FFFFFFu);
  // This refers to the window's own surface, so the new one may be moved in only after the copy.
  // Going from 100x80 to 120x60 copies the shared 100x60 pixels.
  const host::Surface& old = window->surface;
  for (int y = 0; y < std::min(old.height, resized.height); ++y) {
    for (int x = 0; x < std::min(old.width, resized.width); ++x) resized.At(x, y) = old.At(x, y);
  }
  window->surface = std::move(resized);
}

// False when the new size does not fit in the surfaces' memory: the window
// then moves and keeps its size.
bool MoveAndSize(Window* window, int x, int y, int width, int height, UINT flags) {
  const RECT& old = window->bounds;
  const int left = (flags & SWP_NOMOVE) ? old.left : x;
  const int top = (flags & SWP_NOMOVE) ? old.top : y;
  RECT bounds =
      host::windows::WindowBounds(left, top, (flags & SWP_NOSIZE) ? window->Width() : width,
                                  (flags & SWP_NOSIZE) ? window->Height() : height);
  // A child needs no surface memory, so its size is accepted without asking.
  const bool fits = window->IsChild() || host::windows::SurfacesFit(window, bounds);
  if (!fits) bounds = host::windows::WindowBounds(left, top, window->Width(), window->Height());
  bool moved = bounds.left != window->bounds.left || bounds.top != window->bounds.top;
  bool sized = bounds.right - bounds.left != window->Width() ||
               bounds.bottom - bounds.top != window->Height();
  // Nothing changed, so the surface is not rebuilt and no paint is requested.
  if (!moved && !sized) return fits;
  // A visible window damages its area twice, here at the old place and below at the new one, so
  // that what it uncovers is redrawn as well.
  if (window->visible) host::windows::DamageWindowArea(window);
  window->bounds = bounds;
  // The new bounds must be in place by now, since ResizeSurface asks the window for its size. A
  // mere move skips this step: the pixels are kept relative to the window and stay valid.
  if (sized) {
    ResizeSurface(window);
    host::windows::InvalidateWhole(window);
  }
  if (window->visible) {
    host::windows::DamageWindowArea(window);
    TellOwnerOfPlace(window);
  }
  return fits;
}

void Restack(Window* window, HWND insertAfter) {
  if (window->IsChild()) return;
  if (insertAfter == HWND_TOPMOST) window->exStyle |= WS_EX_TOPMOST;
  if (insertAfter == HWND_NOTOPMOST) window->exStyle &= ~WS_EX_TOPMOST;
  auto& zOrder = host::windows::TheStore().zOrder;
  const Window* below = host::windows::LookUpWindow(insertAfter);
  // HWND_TOPMOST and HWND_NOTOPMOST name no window, so after the style change above they end up
  // here and the window is raised.
  if (!below || below->IsChild() || below == window) {
    host::windows::RaiseWindow(window);
    return;
  }
  // Placed just under the window it is inserted after, in that window's band.
  std::erase(zOrder, window->handle);
  // The window takes over the band of its neighbour: a topmost window inserted after an ordinary
  // one loses WS_EX_TOPMOST.
  window->exStyle = (window->exStyle & ~WS_EX_TOPMOST) | (below->exStyle & WS_EX_TOPMOST);
  // The list runs from bottom to top, so inserting before an element places the window under it:
  // moving A after C turns [A, B, C] into [B, A, C]. The position is searched for after the erase,
  // which shifts the elements.
  zOrder.insert(std::find(zOrder.begin(), zOrder.end(), below->handle), window->handle);
  if (window->visible) host::windows::DamageWindowArea(window);
}

}  // namespace

BOOL IsWindow(HWND handle) { return host::windows::LookUpWindow(handle) ? TRUE : FALSE; }

BOOL IsWindowVisible(HWND handle) {
  const Window* window = host::windows::LookUpWindow(handle);
  return window && host::windows::IsShownOnScreen(window) ? TRUE : FALSE;
}

// Answers whether the window was visible before.
BOOL ShowWindow(HWND handle, int command) {
  Window* window = FindWindowRecord(handle);
  if (!window) return FALSE;
  bool wasVisible = window->visible;
  if (command == SW_HIDE && wasVisible) HideFromScreen(window);
  // Every command other than SW_HIDE shows the window and tries to activate it, but only if it was
  // hidden; showing a visible window changes nothing.
  if (command != SW_HIDE && !wasVisible) ShowOnScreen(window, true);
  return wasVisible ? TRUE : FALSE;
}

// Place and size come first, then the stacking, then visibility, so a window being shown appears
// at its final place. When both the show and the hide flag are given, it ends up hidden.
BOOL SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  Window* window = FindWindowRecord(handle);
  if (!window) return FALSE;
  // On this failure the window may already have moved, but its stacking and visibility are left as
  // they were.
  if (!MoveAndSize(window, x, y, width, height, flags)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  if (!(flags & SWP_NOZORDER)) Restack(window, insertAfter);
  if ((flags & SWP_SHOWWINDOW) && !window->visible) {
    ShowOnScreen(window, !(flags & SWP_NOACTIVATE));
  }
  if ((flags & SWP_HIDEWINDOW) && window->visible) HideFromScreen(window);
  return TRUE;
}

// Windows have no frame here: the client area has the full width and height of the window, moved
// to the origin.
BOOL GetClientRect(HWND handle, RECT* rect) {
  const Window* window = FindWindowRecord(handle);
  if (!window || !rect) return FALSE;
  *rect = RECT{0, 0, window->Width(), window->Height()};
  return TRUE;
}

BOOL GetWindowRect(HWND handle, RECT* rect) {
  const Window* window = FindWindowRecord(handle);
  if (!window || !rect) return FALSE;
  *rect = host::windows::ScreenRect(window);
  return TRUE;
}

HWND GetParent(HWND handle) {
  const Window* window = FindWindowRecord(handle);
  if (!window) return HWND{};
  return window->IsChild() ? window->parent : window->owner;
}

BOOL SetWindowTextW(HWND handle, LPCWSTR text) {
  if (!FindWindowRecord(handle)) return FALSE;
  // The text goes through the window procedure as a message, so a window can handle its own title;
  // the result is whatever that procedure answers.
  return static_cast<BOOL>(SendMessageW(handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextW(HWND handle, LPWSTR buffer, int maxCount) {
  if (!FindWindowRecord(handle)) return 0;
  return static_cast<int>(SendMessageW(handle, WM_GETTEXT, static_cast<WPARAM>(maxCount),
                                       reinterpret_cast<LPARAM>(buffer)));
}

namespace host {

std::vector<HWND> OwnedWindows(HWND owner) {
  std::vector<HWND> shown;
  for (const Window* window : windows::OwnedBy(owner)) {
    if (windows::IsShownOnScreen(window)) shown.push_back(window->handle);
  }
  return shown;
}

// An owner holds one callback: a later call replaces it, and null turns the notices off. An
// unknown owner is ignored.
void FollowOwnedWindows(HWND owner, void (*changed)()) {
  if (Window* window = windows::LookUpWindow(owner)) window->ownedPlaceChanged = changed;
}

}  // namespace host

int GetSystemMetrics(int index) {
  if (index == SM_CXSCREEN) return host::ScreenWidth();
  if (index == SM_CYSCREEN) return host::ScreenHeight();
  return 0;
}
