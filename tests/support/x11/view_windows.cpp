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
  if (XGetWindowProperty(display, window, name, 0, 256, False, AnyPropertyType, &type, &format,
                         &count, &remaining, &data) != Success ||
      data == nullptr) {
    return "";
  }
  std::string title(reinterpret_cast<char*>(data), count);
  XFree(data);
  return title;
}

std::vector<Window> TopLevelWindows(Display* display) {
  Window root{}, parent{};
  Window* children = nullptr;
  unsigned int count = 0;
  XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
  std::vector<Window> windows(children, children + count);
  if (children) XFree(children);
  return windows;
}

Window FindWindowTitled(Display* display, const std::string& title) {
  for (const Window window : TopLevelWindows(display)) {
    if (WindowTitle(display, window) == title) return window;
  }
  return 0;
}

Window AwaitWindowTitled(Display* display, const std::string& title) {
  Window window = 0;
  WaitUntil([&] { return (window = FindWindowTitled(display, title)) != 0; }, kPatience);
  return window;
}

bool IsGone(Display* display, Window window) {
  const std::vector<Window> windows = TopLevelWindows(display);
  return std::find(windows.begin(), windows.end(), window) == windows.end();
}

void MoveMouseTo(Display* display, Window window, POINT device, int zoom) {
  int rootX = 0, rootY = 0;
  Window child{};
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
  XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), down ? True : False, CurrentTime);
  XSync(display, False);
}

bool SettingsDialogShown(const WenloxProcess& wenlox) {
  const host::Surface screen =
      wenlox.Screenshot(wenlox.DevicePath("screen.png"), std::chrono::seconds(10));
  return screen.Contains(232, 200) && screen.At(232, 200) == 0xFFFFFFu;
}

bool OpenSettings(Display* display, Window window, const WenloxProcess& wenlox) {
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  Key(display, XK_Control_L, true);
  Key(display, XK_a, true);
  Key(display, XK_a, false);
  Key(display, XK_Control_L, false);
  return WaitUntil([&] { return SettingsDialogShown(wenlox); }, kPatience);
}

}  // namespace harness
