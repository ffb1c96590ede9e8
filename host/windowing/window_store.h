// The window manager's own records: classes, windows, the z-order, the
// foreground and the focus. Internal to the host's window files.
#pragma once

#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/drawing/surface.h"
#include "platform/windows.h"

namespace host::windows {

struct WindowClass {
  std::u16string name;
  ATOM atom = 0;
  HINSTANCE instance{};
  UINT style = 0;
  WNDPROC procedure = nullptr;
  HBRUSH background{};
};

struct Window {
  HWND handle{};
  std::u16string className;
  HINSTANCE classInstance{};  // the instance the class was registered with
  UINT classStyle = 0;
  WNDPROC procedure = nullptr;
  HINSTANCE instance{};  // the instance given at creation
  HMENU menu{};
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent{};  // children only
  HWND owner{};   // owned top-level windows only
  // Children: relative to the parent's client area; top-level: the screen.
  RECT bounds{};
  std::u16string title;
  bool visible = false;
  bool destroying = false;
  bool disabled = false;
  void (*ownedPlaceChanged)() = nullptr;  // called when a window it owns changes place
  bool updatePending = false;             // an invalid part waits for WM_PAINT
  RECT update{};                          // client coordinates, the union of what was invalidated
  bool eraseRequested = false;
  Surface surface;  // top-level windows only: the backing bitmap of their size
  // What a window class of the device's own (a dialog, a control) keeps for
  // the window; it goes with the window.
  std::any control;

  bool IsChild() const { return (style & WS_CHILD) != 0; }
  bool IsTopMost() const { return (exStyle & WS_EX_TOPMOST) != 0; }
  int Width() const { return bounds.right - bounds.left; }
  int Height() const { return bounds.bottom - bounds.top; }
};

struct Store {
  std::vector<std::unique_ptr<WindowClass>> classes;
  ATOM nextAtom = 0xC000;
  std::map<std::uint32_t, std::unique_ptr<Window>> windows;  // by handle, creation order
  std::uint32_t nextHandle = 0x00010000u;
  std::vector<HWND> zOrder;  // top-level windows, bottom first
  HWND foreground{};
  HWND focus{};
};

Store& TheStore();

// A live window (one being destroyed counts until its destruction ends), or
// null with ERROR_INVALID_WINDOW_HANDLE as the last error.
Window* FindWindowRecord(HWND handle);
// The same without touching the last error.
Window* LookUpWindow(HWND handle);

// Class names compare without regard to case, like the device's.
bool SameClassName(const std::u16string& a, LPCWSTR b);
WindowClass* FindClass(LPCWSTR name, HINSTANCE instance);

// The top-level window a window belongs to (itself when it is one).
Window* TopLevelOf(Window* window);
// Visible itself and all its parents.
bool IsShownOnScreen(const Window* window);
// The client area's top-left corner on the screen.
POINT ScreenOrigin(const Window* window);
RECT ScreenRect(const Window* window);

// Top-level windows as the screen stacks them, bottom first: the ordinary
// ones, then the top-most ones.
std::vector<HWND> StackedTopLevelWindows();
// Moves a top-level window to the top of its band (ordinary or top-most).
void RaiseWindow(Window* window);
// The deepest visible window under a screen point, or null.
Window* WindowAtScreenPoint(int x, int y);

std::vector<Window*> ChildrenOf(HWND parent);
std::vector<Window*> OwnedBy(HWND owner);

// The window's area on the screen changed (shown, hidden, moved, sized).
void DamageWindowArea(const Window* window);

// Where a window at (x, y) of that size lies, as CreateWindowExW and
// SetWindowPos take any values: each side from 0 to the largest, and the
// position moved as little as keeps the window within the coordinates the
// host keeps.
RECT WindowBounds(int x, int y, int width, int height);

// Whether the backing surfaces of all top-level windows fit in the memory
// the host gives them (kPixelBudget) with `window` at the size of `bounds`
// (a new window: not yet in the store). Beyond it, creating or growing a
// window fails as on a device out of memory.
bool SurfacesFit(const Window* window, const RECT& bounds);

// The program's top-level windows are published to other Wenlox processes
// (the device's own windows are not), and withdrawn when they go away.
void PublishToPeers(const Window* window);
void WithdrawFromPeers(const Window* window);

// WM_GETTEXT's answer: at most maxCount - 1 units of the text and a
// terminator into the buffer; the units copied.
LRESULT CopyText(const std::u16string& text, WPARAM maxCount, LPARAM buffer);

// Marks the whole client area as waiting for a paint, with erasing.
void InvalidateWhole(Window* window);
// Makes a top-level window the foreground window, above the others of its band.
void Activate(Window* window);
// A window leaves the screen or goes away: the foreground passes to the
// highest visible top-level window that stays, and a focus inside the
// leaving window is dropped.
void PassActivationFrom(const Window* leaving);

}  // namespace host::windows
