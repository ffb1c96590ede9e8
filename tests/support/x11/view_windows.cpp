/*
 * Finds windows by walking the server's whole tree and drives them with fake input from the XTest
 * extension. The searches by title and by process, and the check that a window is gone, each take
 * a fresh list from AllWindows, so windows may come and go between calls. The waiting functions
 * repeat such a search through WaitUntil up to a shared limit. The input functions end with XSync,
 * so the server has taken each event before the next step of the test.
 */
#include "tests/support/x11/view_windows.h"

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>

namespace harness {

namespace {

constexpr auto kPatience = std::chrono::milliseconds(10000);

}  // namespace

std::string WindowTitle(Display* display, Window window) {
  Atom type{};
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
  // The length counts 32-bit units, so 256 reads at most 1024 bytes of title. A window without the
  // property leaves the data null, which gives the empty title.
  if (XGetWindowProperty(display, window, name, 0, 256, False, AnyPropertyType, &type, &format,
                         &count, &remaining, &data) != Success ||
      data == nullptr) {
    return "";
  }
  std::string title(reinterpret_cast<char*>(data), count);
  XFree(data);
  return title;
}

namespace {

// The window's descendants, each after the windows below it and before
// its own children. A window destroyed meanwhile has none.
void AddDescendants(Display* display, Window window, std::vector<Window>* windows) {
  Window root{}, parent{};
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return;
  // Copied so that Xlib's array is freed before the recursion. A window without children gives a
  // null array and a count of 0, hence an empty vector.
  const std::vector<Window> found(children, children + count);
  if (children) XFree(children);
  for (const Window child : found) {
    windows->push_back(child);
    AddDescendants(display, child, windows);
  }
}

// The first 32-bit item of a window property; 0 when it is missing.
unsigned long FirstItem(Display* display, Window window, const char* name, Atom type) {
  Atom actualType{};
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  unsigned long item = 0;
  // A property of another type comes back with no items but may still carry an allocated buffer,
  // so the count is checked here and the buffer is freed below either way.
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1, False, type,
                         &actualType, &format, &count, &remaining, &data) == Success &&
      data != nullptr && format == 32 && count == 1) {
    // Xlib hands over items of format 32 as C longs, 8 bytes each on 64-bit Linux, so they must
    // not be read as 32-bit integers.
    item = *reinterpret_cast<const unsigned long*>(data);
  }
  if (data) XFree(data);
  return item;
}

}  // namespace

std::vector<Window> AllWindows(Display* display) {
  std::vector<Window> windows;
  AddDescendants(display, DefaultRootWindow(display), &windows);
  return windows;
}

Window FindWindowTitled(Display* display, const std::string& title) {
  for (const Window window : AllWindows(display)) {
    // When several windows share the title, the first in the order of AllWindows wins.
    if (WindowTitle(display, window) == title) return window;
  }
  return 0;
}

Window AwaitWindowOfProcess(Display* display, pid_t process) {
  Window found = 0;
  // Each try lists the windows anew, since the wanted one may not exist yet. The result stays 0
  // unless a try matches.
  WaitUntil(
      [&] {
        for (const Window window : AllWindows(display)) {
          if (FirstItem(display, window, "_NET_WM_PID", XA_CARDINAL) ==
              static_cast<unsigned long>(process)) {
            found = window;
            return true;
          }
        }
        return false;
      },
      kPatience);
  return found;
}

Window ActiveWindow(Display* display) {
  return FirstItem(display, DefaultRootWindow(display), "_NET_ACTIVE_WINDOW", XA_WINDOW);
}

Window AwaitWindowTitled(Display* display, const std::string& title) {
  Window window = 0;
  // The assignment inside the condition keeps the window of the try that succeeded; after a
  // timeout it holds the 0 of the last one.
  WaitUntil([&] { return (window = FindWindowTitled(display, title)) != 0; }, kPatience);
  return window;
}

// Searches the whole tree and not just the root's children, so a window that a window manager
// moved into a frame, or one that is only unmapped, still counts as there.
bool IsGone(Display* display, Window window) {
  const std::vector<Window> windows = AllWindows(display);
  return std::find(windows.begin(), windows.end(), window) == windows.end();
}

void MoveMouseTo(Display* display, Window window, POINT device, int zoom) {
  int rootX = 0, rootY = 0;
  Window child{};
  // The added 1 stays inside the zoomed block: at zoom 2, device point (10, 20) becomes window
  // pixel (21, 41), in the block from (20, 40) to (21, 41). The motion event below takes root
  // coordinates, hence the translation.
  XTranslateCoordinates(display, window, DefaultRootWindow(display), device.x * zoom + 1,
                        device.y * zoom + 1, &rootX, &rootY, &child);
  XTestFakeMotionEvent(display, DefaultScreen(display), rootX, rootY, CurrentTime);
  XSync(display, False);
}

void Button(Display* display, bool down) {
  XTestFakeButtonEvent(display, 1, down ? True : False, CurrentTime);
  XSync(display, False);
}

void Click(Display* display, Window window, POINT device) {
  MoveMouseTo(display, window, device);
  Button(display, true);
  Button(display, false);
}

void Key(Display* display, KeySym key, bool down) {
  // The server takes physical key codes, so the symbol goes through the keyboard map. Modifiers
  // are not implied: a caller presses them as keys of their own.
  XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), down ? True : False, CurrentTime);
  XSync(display, False);
}

bool SettingsDialogShown(const WenloxProcess& wenlox) {
  const host::Surface screen =
      wenlox.Screenshot(wenlox.DevicePath("screen.png"), std::chrono::seconds(10));
  // Contains comes first so that a screenshot that is empty or too small answers false before At
  // reads the pixel.
  return screen.Contains(232, 200) && screen.At(232, 200) == 0xFFFFFFu;
}

bool OpenSettings(Display* display, Window window, const WenloxProcess& wenlox) {
  // Fake keys go to whichever window has the focus, so it is set before the first press. Control
  // is held around the whole press and release of the letter.
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  Key(display, XK_Control_L, true);
  Key(display, XK_a, true);
  Key(display, XK_a, false);
  Key(display, XK_Control_L, false);
  return WaitUntil([&] { return SettingsDialogShown(wenlox); }, kPatience);
}

}  // namespace harness
