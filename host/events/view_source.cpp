// The X11 view: the device screen in a window of the desktop, the mouse as
// the stylus and the keyboard as the device's keys.
//
// It is the headless source with a window: the same clocks and signals
// (SIGTERM, SIGINT and SIGHUP end the program, SIGUSR1 writes a
// screenshot), and
// the X connection is one more watched descriptor, so the thread sleeps in
// one poll until the next timer, an X event or a signal. Each turn of the
// loop puts what changed on the screen into the window.
#include <algorithm>
#include <bitset>
#include <cstdlib>
#include <memory>
#include <string>

#include "host/drawing/screen.h"
#include "host/events/event_sources.h"
#include "host/events/termination.h"
#include "host/events/x11_keys.h"
#include "host/events/x11_picture.h"
#include "host/events/x11_view_options.h"
#include "host/peers/peer_windows.h"
#include "host/system/device_lock.h"
#include "host/system/diagnostics.h"
#include "host/windowing/device_windows.h"
#include "host/windowing/input.h"
#include "host/windowing/input_trace.h"

// After the device's headers: Xlib's macros would clash with their names.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include "host/events/x11_activation.h"
#include "host/events/x11_startup.h"
#include "host/events/xlib_calls.h"

namespace host {

namespace {

// Xlib() is known to be loaded once a display was opened.
const x11::XlibCalls& X() { return *x11::Xlib(); }

constexpr long kViewEvents = ExposureMask | ButtonPressMask | ButtonReleaseMask |
                             Button1MotionMask | KeyPressMask | KeyReleaseMask | FocusChangeMask |
                             StructureNotifyMask;

void SetTitle(Display* display, ::Window window, const std::string& title) {
  const Atom utf8 = X().XInternAtom(display, "UTF8_STRING", False);
  for (const char* property : {"_NET_WM_NAME", "WM_NAME"}) {
    X().XChangeProperty(display, window, X().XInternAtom(display, property, False), utf8, 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()),
                        static_cast<int>(title.size()));
  }
}

// The window can be resized in steps of the device screen's size, so that
// it always shows the screen at a whole zoom, from 1 to the largest.
void SetSizeSteps(Display* display, ::Window window, int width, int height) {
  XSizeHints* hints = X().XAllocSizeHints();
  if (hints == nullptr) return;
  hints->flags = PSize | PMinSize | PMaxSize | PResizeInc | PBaseSize | PAspect;
  hints->width = width;
  hints->height = height;
  hints->min_width = ScreenWidth();
  hints->min_height = ScreenHeight();
  hints->max_width = ScreenWidth() * x11::kLargestZoom;
  hints->max_height = ScreenHeight() * x11::kLargestZoom;
  hints->width_inc = ScreenWidth();
  hints->height_inc = ScreenHeight();
  hints->base_width = hints->base_height = 0;
  hints->min_aspect.x = hints->max_aspect.x = ScreenWidth();
  hints->min_aspect.y = hints->max_aspect.y = ScreenHeight();
  X().XSetWMNormalHints(display, window, hints);
  X().XFree(hints);
}

// What lets window managers, task switchers and tools such as
// `xdotool search --pid` find the window: its process and machine.
void SetProcessProperties(Display* display, ::Window window) {
  char host[256] = {0};
  gethostname(host, sizeof host - 1);
  char* hostName = host;
  XTextProperty machine{};
  if (X().XStringListToTextProperty(&hostName, 1, &machine) != 0) {
    X().XSetWMClientMachine(display, window, &machine);
    X().XFree(machine.value);
  }
  const unsigned long pid = static_cast<unsigned long>(getpid());
  X().XChangeProperty(display, window, X().XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL,
                      32, PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
}

// _NET_WM_ICON: width, height, then each pixel as ARGB, row by row.
void SetIcon(Display* display, ::Window window, const ViewIcon& icon) {
  const Surface& colour = icon.colour;
  if (colour.width <= 0 || icon.transparent.size() != colour.pixels.size()) return;
  std::vector<unsigned long> data{static_cast<unsigned long>(colour.width),
                                  static_cast<unsigned long>(colour.height)};
  for (std::size_t index = 0; index < colour.pixels.size(); ++index) {
    const unsigned long opaque = icon.transparent[index] ? 0 : 0xFF000000ul;
    data.push_back(opaque | colour.pixels[index]);
  }
  X().XChangeProperty(display, window, X().XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL,
                      32, PropModeReplace, reinterpret_cast<const unsigned char*>(data.data()),
                      static_cast<int>(data.size()));
}

// The launch that started this process is its own to end, or to hand over
// to the copy that it brings forward; nothing started from here inherits it.
std::string TakeStartupId() {
  const char* id = std::getenv("DESKTOP_STARTUP_ID");
  std::string taken = id != nullptr ? id : "";
  unsetenv("DESKTOP_STARTUP_ID");
  return taken;
}

::Window CreateViewWindow(Display* display, int zoom, const ViewIcon& icon,
                          const std::string& startupId, Atom* deleteWindow) {
  const int width = ScreenWidth() * zoom, height = ScreenHeight() * zoom;
  const int screen = DefaultScreen(display);
  const ::Window window = X().XCreateSimpleWindow(
      display, RootWindow(display, screen), 0, 0, static_cast<unsigned>(width),
      static_cast<unsigned>(height), 0, BlackPixel(display, screen), BlackPixel(display, screen));
  SetSizeSteps(display, window, width, height);
  SetProcessProperties(display, window);
  SetIcon(display, window, icon);
  std::string name = "wenlox", className = "Wenlox";
  XClassHint classHint{name.data(), className.data()};
  X().XSetClassHint(display, window, &classHint);
  SetTitle(display, window, x11::ViewTitle(ScreenWidth(), ScreenHeight()));
  *deleteWindow = X().XInternAtom(display, "WM_DELETE_WINDOW", False);
  X().XSetWMProtocols(display, window, deleteWindow, 1);
  X().XSelectInput(display, window, kViewEvents);
  if (!startupId.empty()) x11::SetStartupId(display, window, startupId);
  X().XMapWindow(display, window);
  return window;
}

class ViewEventSource final : public EventSource {
 public:
  // A deferred window opens only once the program shows something of its
  // own, so that a copy that finds another one running, and ends at once,
  // never shows a window.
  ViewEventSource(Display* display, int zoom, const ViewIcon& icon, bool deferred,
                  std::string startupId)
      : display_(display),
        zoom_(zoom),
        icon_(icon),
        deferred_(deferred),
        startupId_(std::move(startupId)) {}

  // A launch that no window came up for, nor was handed over, ends all the
  // same.
  ~ViewEventSource() override {
    if (!startupId_.empty()) x11::EndLaunch(display_, 0, startupId_);
    if (headless_) UnwatchDescriptor(ConnectionNumber(display_));
    headless_.reset();
    picture_.reset();
    if (window_ != 0 && !windowGone_) X().XDestroyWindow(display_, window_);
    X().XCloseDisplay(display_);
  }

  ViewEventSource(const ViewEventSource&) = delete;
  ViewEventSource& operator=(const ViewEventSource&) = delete;

  // False when the display cannot show the screen; the source is then unused.
  bool Start() {
    if (!x11::Picture::CanShowOn(display_)) return false;
    if (!deferred_ && !OpenWindow()) return false;
    headless_ = MakeHeadlessEventSource();
    WatchDescriptor(ConnectionNumber(display_), [this] { TakeEvents(); });
    return true;
  }

  void Wait(std::int64_t deadlineMs) override {
    OpenDeferredWindow();
    Present();
    if (TakeEvents()) return;
    headless_->Wait(deadlineMs);
  }

  void Poll() override {
    OpenDeferredWindow();
    Present();
    TakeEvents();
    headless_->Poll();
  }

  // The window shows the screen as it was when the thread was held.
  void Sleep(std::int64_t untilMs) override {
    OpenDeferredWindow();
    Present();
    headless_->Sleep(untilMs);
  }

  // The time of a start that its launcher did not give is the server's
  // time now, just after the user started it.
  Activation ActivationOfThisStart() override {
    Activation activation{std::move(startupId_), 0};
    startupId_.clear();
    activation.userTime = x11::TimeOfStartupId(activation.startupId);
    if (activation.userTime == 0) activation.userTime = x11::ServerTime(display_);
    return activation;
  }

  void ComeForward(const Activation& asked) override {
    if (window_ == 0 || windowGone_) return;
    if (!asked.startupId.empty()) x11::SetStartupId(display_, window_, asked.startupId);
    x11::Activate(display_, window_, asked.userTime);
    if (!asked.startupId.empty()) x11::EndLaunch(display_, window_, asked.startupId);
  }

 private:
  // Answers whether the window can show the screen.
  bool OpenWindow() {
    window_ = CreateViewWindow(display_, zoom_, icon_, startupId_, &deleteWindow_);
    if (!startupId_.empty()) x11::EndLaunch(display_, window_, startupId_);
    startupId_.clear();
    picture_ =
        std::make_unique<x11::Picture>(display_, window_, ScreenWidth(), ScreenHeight(), zoom_);
    // A key held down repeats as presses alone, as the device's keys do.
    X().XkbSetDetectableAutoRepeat(display_, True, nullptr);
    X().XFlush(display_);
    return picture_->Ready();
  }

  // The screen's changes since boot are still to be taken: the first turn
  // with the window puts the whole screen into it.
  void OpenDeferredWindow() {
    if (window_ != 0 || !ProgramIsShowing()) return;
    if (OpenWindow()) return;
    ReportNoDisplay("the screen's picture cannot be made");
    X().XDestroyWindow(display_, window_);
    windowGone_ = true;
  }

  void Present() {
    if (window_ == 0 || windowGone_) return;
    TakeScreenDamage(&changed_);
    if (changed_.empty()) return;
    picture_->ShowChanges(ComposeScreen(), changed_);
    X().XFlush(display_);
  }

  // Handles what Xlib has queued or can read without waiting; answers
  // whether there was anything.
  bool TakeEvents() {
    bool any = false;
    while (X().XPending(display_) > 0) {
      XEvent event;
      X().XNextEvent(display_, &event);
      Handle(event);
      any = true;
    }
    return any;
  }

  void Handle(XEvent& event) {
    switch (event.type) {
      case ButtonPress:
        if (event.xbutton.button == Button1) Press(DevicePoint(event.xbutton.x, event.xbutton.y));
        break;
      case MotionNotify:
        Move(DevicePoint(event.xmotion.x, event.xmotion.y));
        break;
      case ButtonRelease:
        if (event.xbutton.button == Button1) Lift(DevicePoint(event.xbutton.x, event.xbutton.y));
        break;
      case KeyPress:
      case KeyRelease:
        Key(x11::VirtualKeyOfKeysym(X().XLookupKeysym(&event.xkey, 0)), event.type == KeyPress);
        break;
      case FocusOut:
        ReleaseKeys();
        break;
      case Expose:
        picture_->Restore(RECT{event.xexpose.x, event.xexpose.y,
                               event.xexpose.x + event.xexpose.width,
                               event.xexpose.y + event.xexpose.height});
        break;
      case ClientMessage:
        if (static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow_) Termination::AskToEnd();
        break;
      case DestroyNotify:
        // Another client destroyed the window: nothing can be shown any more.
        if (event.xdestroywindow.window != window_) break;
        windowGone_ = true;
        Termination::AskToEnd();
        break;
      case MappingNotify:
        X().XRefreshKeyboardMapping(&event.xmapping);
        break;
      case ConfigureNotify:
        if (event.xconfigure.window == window_) {
          Rezoom(x11::ZoomOfWindow({event.xconfigure.width, event.xconfigure.height},
                                   {ScreenWidth(), ScreenHeight()}));
        }
        break;
      default:
        break;
    }
  }

  // A window resized by the user shows the screen anew at its new zoom.
  // When the new picture cannot be made, the old one stays.
  void Rezoom(int zoom) {
    if (zoom == zoom_) return;
    auto picture =
        std::make_unique<x11::Picture>(display_, window_, ScreenWidth(), ScreenHeight(), zoom);
    if (!picture->Ready()) return;
    zoom_ = zoom;
    picture_ = std::move(picture);
    picture_->ShowChanges(ComposeScreen(), {RECT{0, 0, ScreenWidth(), ScreenHeight()}});
    X().XFlush(display_);
  }

  // The device pixel under a window pixel; a dragged stylus that leaves the
  // window stays at its edge.
  POINT DevicePoint(int x, int y) const {
    return POINT{std::clamp(x, 0, ScreenWidth() * zoom_ - 1) / zoom_,
                 std::clamp(y, 0, ScreenHeight() * zoom_ - 1) / zoom_};
  }

  void Press(POINT point) {
    pressed_ = true;
    stylusPoint_ = point;
    Stylus(WM_LBUTTONDOWN, point);
  }

  // Several motions within one device pixel are one.
  void Move(POINT point) {
    if (!pressed_ || (point.x == stylusPoint_.x && point.y == stylusPoint_.y)) return;
    stylusPoint_ = point;
    Stylus(WM_MOUSEMOVE, point);
  }

  void Lift(POINT point) {
    if (!pressed_) return;
    pressed_ = false;
    Stylus(WM_LBUTTONUP, point);
  }

  void Stylus(UINT message, POINT point) {
    input::TraceStylus(message, point.x, point.y, input::DeliverStylus(message, point.x, point.y));
  }

  // A release whose press the device did not see (it went to another
  // window of the desktop) is not the device's.
  void Key(UINT virtualKey, bool down) {
    if (virtualKey == 0 || virtualKey >= keysDown_.size()) return;
    if (!down && !keysDown_[virtualKey]) return;
    keysDown_[virtualKey] = down;
    input::TraceKey(virtualKey, down, input::DeliverKey(virtualKey, down));
  }

  // Keys held when the window loses the keyboard would never come up.
  void ReleaseKeys() {
    for (UINT virtualKey = 0; virtualKey < keysDown_.size(); ++virtualKey) {
      if (keysDown_[virtualKey]) Key(virtualKey, false);
    }
  }

  Display* display_;
  int zoom_;
  ViewIcon icon_;
  bool deferred_;
  std::string startupId_;  // the launch's, until it ends or is handed over
  ::Window window_{};
  Atom deleteWindow_{};
  bool windowGone_ = false;
  std::unique_ptr<x11::Picture> picture_;
  std::unique_ptr<EventSource> headless_;
  bool pressed_ = false;
  POINT stylusPoint_{};
  std::bitset<256> keysDown_;
  std::vector<RECT> changed_;  // kept from one turn to the next for its room
};

}  // namespace

void ReportNoDisplay(const char* why) {
  SayOnce("display", std::string("no display (") + why + "); running headless");
}

std::unique_ptr<EventSource> MakeViewEventSource(const ViewIcon& icon) {
  const char* name = std::getenv("DISPLAY");
  const std::string displayName = name ? name : "";
  if (x11::Xlib() == nullptr) {
    ReportNoDisplay("libX11 cannot be loaded");
    return nullptr;
  }
  Display* display = X().XOpenDisplay(name);
  if (display == nullptr) {
    ReportNoDisplay(("cannot open \"" + displayName + "\"").c_str());
    return nullptr;
  }
  const int screen = DefaultScreen(display);
  const int zoom = x11::ZoomThatFits(
      x11::ViewZoom(ScreenWidth(), std::getenv("WENLOX_ZOOM")), {ScreenWidth(), ScreenHeight()},
      {DisplayWidth(display, screen), DisplayHeight(display, screen)});
  // A copy of the program that runs already decides whether this one may
  // run; until this one shows something, it has no window.
  const bool anotherCopyRuns = FindPeerWindow(nullptr, nullptr) != HWND{} || DeviceHeldElsewhere();
  auto view =
      std::make_unique<ViewEventSource>(display, zoom, icon, anotherCopyRuns, TakeStartupId());
  if (!view->Start()) {
    ReportNoDisplay(("\"" + displayName + "\" has no true-colour visual").c_str());
    return nullptr;
  }
  return view;
}

}  // namespace host
