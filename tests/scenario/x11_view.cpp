// The real `wenlox` on an X server of its own (Xvfb): its window shows the
// device screen, the mouse is the stylus, the keyboard the device's keys,
// and closing the window ends the program. Without a display it runs
// headless and says so.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/drawing/surface.h"
#include "host/shell/shell_records.h"
#include "tests/support/program_harness.h"
#include "tests/support/wenlox_process.h"
#include "ui/display_geometry.h"

// Last: Xlib's macros (None, Bool, Status) would clash with the names above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "tests/support/x11/view_pictures.h"
#include "tests/support/x11/view_windows.h"
#include "tests/support/x11/viewed_program.h"

namespace {

using harness::CompareWithScreen;
using harness::Difference;
using harness::IsGone;
using harness::PixelSize;
using harness::ViewedProgram;
using harness::WaitUntil;
using harness::WenloxProcess;
using harness::WindowPicture;
using harness::WindowSize;
using std::chrono::seconds;

constexpr auto kPatience = std::chrono::milliseconds(10000);
const std::string kTitle240 = "Wenlox \u2014 Pocket PC 240x320";
// A device point inside the display window at its default place, and the
// same point in the display's client area.
constexpr POINT kOnDisplay{kDefaultTaskbarX + 10, 8};
const std::string kOnDisplayClient = "WENLOX 10 8";
// On the settings dialog at 240x320: the language list's arrow, and its
// second item once the list has dropped down under it.
constexpr POINT kLanguageArrow{122, 277};
constexpr POINT kRussianItem{60, 310};

struct ViewOptions {
  std::string screen;  // WENLOX_SCREEN; empty: not set
  std::string zoom;    // WENLOX_ZOOM; empty: not set
};

class X11View : public testing::Test {
 protected:
  // `serverOptions` go on the command line of the test's X server.
  explicit X11View(const std::vector<std::string>& serverOptions = {}) : view_(serverOptions) {}

  void SetUp() override {
    if (!view_.server().Started())
      GTEST_SKIP() << "Xvfb cannot start here (is the xvfb package installed?)";
    display_ = view_.display();
    ASSERT_NE(display_, nullptr) << "cannot open Xvfb's display " << view_.server().Name();
  }

  // Starts wenlox, in a new home, on the test's display and waits for its
  // window (a copy started before is ended first, and its window gone).
  void StartWenlox(const ViewOptions& options = {}, const std::string& title = kTitle240) {
    std::map<std::string, std::string> environment;
    if (!options.screen.empty()) environment["WENLOX_SCREEN"] = options.screen;
    if (!options.zoom.empty()) environment["WENLOX_ZOOM"] = options.zoom;
    const std::string problem = view_.Start(WENLOX_BINARY, environment, title);
    wenlox_ = &view_.wenlox();
    window_ = view_.window();
    ASSERT_TRUE(problem.empty()) << problem;
  }

  std::string TracePath() const { return view_.TracePath(); }
  std::vector<std::string> Trace() const { return view_.Trace(); }
  bool TraceHas(const std::string& line) const {
    const std::vector<std::string> lines = Trace();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  bool TraceHasStart(const std::string& start) const {
    for (const std::string& line : Trace()) {
      if (line.rfind(start, 0) == 0) return true;
    }
    return false;
  }

  bool SettingsDialogShown() const { return harness::SettingsDialogShown(*wenlox_); }
  bool OpenSettings() { return harness::OpenSettings(display_, window_, *wenlox_); }

  void Click(POINT device) { harness::Click(display_, window_, device); }

  host::Surface Screenshot() const {
    return wenlox_->Screenshot(wenlox_->DevicePath("screen.png"), seconds(10));
  }

  // The window and the screen at one moment; taken again while they differ,
  // since the view shows a change a moment after the screen has it.
  Difference WaitForWindowToShowScreen(int zoom, host::Surface* screen) {
    Difference difference;
    WaitUntil(
        [&] {
          *screen = Screenshot();
          difference = CompareWithScreen(WindowPicture(display_, window_), *screen, zoom);
          return difference.pixels == 0;
        },
        kPatience);
    return difference;
  }

  void MoveMouseTo(POINT device) { harness::MoveMouseTo(display_, window_, device); }
  void Button(bool down) { harness::Button(display_, down); }
  void Key(KeySym key, bool down) { harness::Key(display_, key, down); }

  ViewedProgram view_;
  Display* display_ = nullptr;
  WenloxProcess* wenlox_ = nullptr;
  Window window_ = 0;
};

struct PictureCase {
  ViewOptions options;
  std::string title;
  int zoom;
  PixelSize window;
};

TEST_F(X11View, TheWindowShowsTheComposedScreenAtItsZoom) {
  const PictureCase cases[] = {
      {{"", ""}, kTitle240, 2, {480, 640}},
      {{"480x640", ""}, "Wenlox \u2014 Pocket PC 480x640", 1, {480, 640}},
      {{"240x320", "3"}, kTitle240, 3, {720, 960}},
  };
  for (const PictureCase& view : cases) {
    SCOPED_TRACE(view.title + " at zoom " + std::to_string(view.zoom));
    StartWenlox(view.options, view.title);
    if (HasFatalFailure()) return;
    const PixelSize size = WindowSize(display_, window_);
    EXPECT_EQ(size.width, view.window.width);
    EXPECT_EQ(size.height, view.window.height);

    host::Surface screen;
    const Difference difference = WaitForWindowToShowScreen(view.zoom, &screen);
    EXPECT_EQ(difference.pixels, 0)
        << "differing from " << difference.bounds.left << "," << difference.bounds.top << " to "
        << difference.bounds.right << "," << difference.bounds.bottom;
    // What was compared is the taskbar's gradient with the display's white
    // text over it, not two empty pictures.
    const int scale = screen.width > 320 ? 2 : 1;
    EXPECT_NE(screen.At(1, 0), screen.At(1, 26 * scale - 1)) << "no gradient";
    int white = 0;
    for (int y = 0; y < kDisplayHeight * scale; ++y) {
      for (int x = kDefaultTaskbarX * scale; x < (kDefaultTaskbarX + kDisplayWidth) * scale; ++x) {
        white += (screen.At(x, y) & 0xC0C0C0) == 0xC0C0C0;
      }
    }
    EXPECT_GT(white, 0) << "no display text";
  }
}

std::string StylusLine(const char* kind, POINT point, const std::string& receiver) {
  return std::string("stylus ") + kind + " " + std::to_string(point.x) + " " +
         std::to_string(point.y) + " " + receiver;
}

TEST_F(X11View, APressReachesTheWindowUnderItAtItsClientPoint) {
  StartWenlox();
  ASSERT_FALSE(HasFatalFailure());
  const struct {
    POINT point;
    std::string receiver;
  } clicks[] = {
      {{20, 10}, "HHTaskBar 20 10"},
      // The display's last pixel, last: its tap shows the bubble, over
      // which a press outside closes the bubble and reaches no window.
      {{kDefaultTaskbarX + kDisplayWidth - 1, kDisplayHeight - 1}, "WENLOX 29 25"},
  };
  std::vector<std::string> expected;
  for (const auto& click : clicks) {
    MoveMouseTo(click.point);
    Button(true);
    Button(false);
    expected.push_back(StylusLine("down", click.point, click.receiver));
    expected.push_back(StylusLine("up", click.point, click.receiver));
  }
  WaitUntil([&] { return Trace().size() >= expected.size(); }, kPatience);
  EXPECT_EQ(Trace(), expected) << "a quick press is no gesture, and a mouse moved without a "
                                  "button pressed is no stylus";
}

TEST_F(X11View, ADraggedStylusStaysWithItsWindowAndAtTheScreenEdge) {
  StartWenlox();
  ASSERT_FALSE(HasFatalFailure());
  MoveMouseTo(kOnDisplay);
  Button(true);
  MoveMouseTo(POINT{kOnDisplay.x + 20, kOnDisplay.y});
  MoveMouseTo(POINT{300, 100});  // beyond the window's right edge
  Button(false);
  const std::vector<std::string> expected{
      StylusLine("down", kOnDisplay, kOnDisplayClient),
      StylusLine("move", {kOnDisplay.x + 20, kOnDisplay.y}, "WENLOX 30 8"),
      StylusLine("move", {239, 100}, "WENLOX " + std::to_string(239 - kDefaultTaskbarX) + " 100"),
      StylusLine("up", {239, 100}, "WENLOX " + std::to_string(239 - kDefaultTaskbarX) + " 100"),
  };
  WaitUntil([&] { return Trace().size() >= expected.size(); }, kPatience);
  EXPECT_EQ(Trace(), expected);
}

constexpr std::uint32_t kBubbleTitleBar = 0x104AA5;
constexpr std::uint32_t kButtonFace = 0xDCDCDC;
constexpr std::uint32_t kMenuBorder = 0x000000;
constexpr POINT kInBubbleTitle{100, 30};

// Waits until the screen that `shot` takes shows the bubble's title bar or,
// with `shown` false, no longer does; the last screen is left in `screen`.
template <typename Shot>
bool AwaitBubble(bool shown, Shot shot, host::Surface* screen) {
  return WaitUntil(
      [&] {
        *screen = shot();
        return screen->width > 0 &&
               (screen->At(kInBubbleTitle.x, kInBubbleTitle.y) == kBubbleTitleBar) == shown;
      },
      kPatience);
}

// The centre of the bubble's lowest row of buttons' first button, found by
// its face: the lowest row of face pixels, and the run of them at its left.
POINT FirstButtonOfTheLastRow(const host::Surface& screen) {
  for (int y = screen.height - 1; y > 26; --y) {
    for (int x = 0; x < screen.width; ++x) {
      if (screen.At(x, y) != kButtonFace) continue;
      int end = x;
      while (end < screen.width && screen.At(end, y) == kButtonFace) ++end;
      return POINT{(x + end) / 2, y - 5};
    }
  }
  return POINT{-1, -1};
}

// A point in the last row of the menu whose border's top-left corner is at
// `corner`.
POINT InTheMenusLastRow(const host::Surface& screen, POINT corner) {
  int bottom = corner.y;
  while (bottom + 1 < screen.height && screen.At(corner.x, bottom + 1) == kMenuBorder) ++bottom;
  return POINT{corner.x + 15, bottom - 10};
}

// The stylus as a user of the real program sees it: a click on the display
// shows the bubble, a click on its Close removes it, a press held still
// opens the menu (the shell decides the hold, and the trace says so), and
// a click on its last item, Exit, ends the program.
// The segments of shared memory of the process that hold a picture of the
// 240x320 screen at zoom 2.
int SharedPictures(pid_t process) {
  constexpr unsigned long kPictureBytes = 480ul * 640 * 4;
  std::ifstream maps("/proc/" + std::to_string(process) + "/maps");
  int shared = 0;
  for (std::string line; std::getline(maps, line);) {
    if (line.find("/SYSV") == std::string::npos) continue;
    const unsigned long start = std::stoul(line, nullptr, 16);
    const unsigned long end = std::stoul(line.substr(line.find('-') + 1), nullptr, 16);
    shared += end - start >= kPictureBytes;
  }
  return shared;
}

// On a local server the picture lies in memory that the server shares,
// held once.
TEST_F(X11View, OnALocalServerThePictureLiesInMemoryThatTheServerShares) {
  StartWenlox();
  if (HasFatalFailure()) return;
  EXPECT_EQ(SharedPictures(wenlox_->pid()), 1);
}

// A server that shares no memory with its clients (a remote one, or one
// without MIT-SHM) is sent the picture through the connection, which shows
// the same screen and its changes.
class X11ViewWithoutSharedImages : public X11View {
 protected:
  X11ViewWithoutSharedImages() : X11View({"-extension", "MIT-SHM"}) {}
};

TEST_F(X11ViewWithoutSharedImages, TheWindowShowsTheComposedScreenAndItsChanges) {
  StartWenlox();
  if (HasFatalFailure()) return;
  EXPECT_EQ(SharedPictures(wenlox_->pid()), 0);
  host::Surface screen;
  EXPECT_EQ(WaitForWindowToShowScreen(2, &screen).pixels, 0);
  Click(kOnDisplay);
  ASSERT_TRUE(AwaitBubble(
      true, [&] { return Screenshot(); }, &screen))
      << "no bubble";
  EXPECT_EQ(WaitForWindowToShowScreen(2, &screen).pixels, 0);
}

TEST_F(X11View, AClickShowsTheBubbleAndAHeldPressTheMenuWhoseExitEndsTheProgram) {
  StartWenlox();
  ASSERT_FALSE(HasFatalFailure());
  const auto click = [&](POINT point) {
    MoveMouseTo(point);
    Button(true);
    Button(false);
  };
  click(kOnDisplay);
  host::Surface screen;
  ASSERT_TRUE(AwaitBubble(
      true, [&] { return Screenshot(); }, &screen))
      << "no bubble";
  EXPECT_EQ(WaitForWindowToShowScreen(2, &screen).pixels, 0);
  const POINT close = FirstButtonOfTheLastRow(screen);
  ASSERT_GE(close.x, 0) << "no button";
  click(close);
  ASSERT_TRUE(AwaitBubble(
      false, [&] { return Screenshot(); }, &screen))
      << "Close left the bubble";

  MoveMouseTo(kOnDisplay);
  Button(true);
  const std::string gesture =
      "gesture contextmenu " + std::to_string(kOnDisplay.x) + " " + std::to_string(kOnDisplay.y);
  ASSERT_TRUE(WaitUntil([&] { return TraceHas(gesture); }, kPatience));
  Button(false);
  const POINT corner{kDefaultTaskbarX, kDisplayHeight + 3};
  ASSERT_TRUE(WaitUntil(
      [&] {
        screen = Screenshot();
        return screen.width > 0 && screen.At(corner.x, corner.y) == kMenuBorder &&
               screen.At(corner.x, corner.y + 20) == kMenuBorder;
      },
      kPatience))
      << "no menu below the display";
  click(InTheMenusLastRow(screen, corner));
  EXPECT_EQ(wenlox_->WaitForExit(seconds(10)), 0);
}

// Ctrl+A opens the settings dialog, whose first tab stop, the OK button,
// has the keys from then on.
TEST_F(X11View, ControlAReachesTheFocusedWindowAsTheDeviceKeys) {
  StartWenlox();
  ASSERT_FALSE(HasFatalFailure());
  XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
  Key(XK_Control_L, true);
  Key(XK_a, true);
  ASSERT_TRUE(WaitUntil([&] { return SettingsDialogShown(); }, kPatience));
  Key(XK_a, false);
  Key(XK_Control_L, false);
  const std::vector<std::string> expected{"key down 17 WENLOX", "key down 65 WENLOX",
                                          "key up 65 Button", "key up 17 Button"};
  WaitUntil([&] { return Trace().size() >= expected.size(); }, kPatience);
  EXPECT_EQ(Trace(), expected);
}

// A user's way through the settings dialog with the mouse: the language
// list's arrow, "Русский", the taskbar's "ok"; the registry file keeps the
// language. Opened again, the dialog goes with its owner at SIGTERM.
TEST_F(X11View, TheSettingsDialogKeepsALanguageChosenWithTheMouse) {
  StartWenlox();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(OpenSettings());
  Click(kLanguageArrow);
  ASSERT_TRUE(WaitUntil([&] { return TraceHasStart("stylus up 122 277 Combo"); }, kPatience))
      << harness::ReadFile(TracePath());
  Click(kRussianItem);
  ASSERT_TRUE(WaitUntil([&] { return TraceHasStart("stylus up 60 310 ComboLBox"); }, kPatience))
      << harness::ReadFile(TracePath());
  const RECT done = host::DoneButtonRect(240, 1);
  Click(POINT{(done.left + done.right) / 2, (done.top + done.bottom) / 2});
  const std::string registry = wenlox_->home() + "/.config/wenlox/registry.reg";
  EXPECT_TRUE(WaitUntil(
      [&] {
        return harness::ReadFile(registry).find("\"lang\"=dword:00000001") != std::string::npos;
      },
      kPatience))
      << harness::ReadFile(registry);
  ASSERT_TRUE(WaitUntil([&] { return !SettingsDialogShown(); }, kPatience));

  ASSERT_TRUE(OpenSettings());
  kill(wenlox_->pid(), SIGTERM);
  EXPECT_EQ(wenlox_->WaitForExit(seconds(10)), 0);
}

TEST_F(X11View, AKeyHeldWhenTheWindowLosesTheKeyboardComesUp) {
  StartWenlox();
  ASSERT_FALSE(HasFatalFailure());
  XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
  Key(XK_Shift_L, true);
  WaitUntil([&] { return TraceHas("key down 16 WENLOX"); }, kPatience);
  XSetInputFocus(display_, DefaultRootWindow(display_), RevertToParent, CurrentTime);
  XSync(display_, False);
  const std::vector<std::string> expected{"key down 16 WENLOX", "key up 16 WENLOX"};
  WaitUntil([&] { return Trace().size() >= expected.size(); }, kPatience);
  Key(XK_Shift_L, false);
  EXPECT_EQ(Trace(), expected);
}

// The 32-bit items of a window property; empty when it is missing.
std::vector<unsigned long> CardinalProperty(Display* display, Window window, const char* name) {
  Atom type{};
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> items;
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1 << 16, False,
                         XA_CARDINAL, &type, &format, &count, &remaining, &data) == Success &&
      data != nullptr && format == 32) {
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    items.assign(values, values + count);
  }
  if (data) XFree(data);
  return items;
}

std::string ClientMachine(Display* display, Window window) {
  XTextProperty machine{};
  if (XGetWMClientMachine(display, window, &machine) == 0 || machine.value == nullptr) return "";
  std::string name(reinterpret_cast<char*>(machine.value), machine.nitems);
  XFree(machine.value);
  return name;
}

TEST_F(X11View, TheWindowTellsItsProcessMachineAndIcon) {
  StartWenlox();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(CardinalProperty(display_, window_, "_NET_WM_PID"),
            std::vector<unsigned long>{static_cast<unsigned long>(wenlox_->pid())});
  char host[256] = {0};
  gethostname(host, sizeof host - 1);
  EXPECT_EQ(ClientMachine(display_, window_), host);

  // The icon: 32 x 32 pixels, transparent in the corners of its rounded
  // square and opaque in the middle.
  const std::vector<unsigned long> icon = CardinalProperty(display_, window_, "_NET_WM_ICON");
  ASSERT_EQ(icon.size(), 2u + 32 * 32);
  EXPECT_EQ(icon[0], 32u);
  EXPECT_EQ(icon[1], 32u);
  // Xlib hands 32-bit items out in longs, sign-extended.
  auto pixel = [&](int x, int y) {
    return icon[2 + static_cast<std::size_t>(y) * 32 + static_cast<std::size_t>(x)] & 0xFFFFFFFFul;
  };
  EXPECT_EQ(pixel(0, 0) >> 24, 0u) << "a corner is transparent";
  EXPECT_EQ(pixel(16, 16) >> 24, 0xFFu) << "the middle is opaque";
}

TEST_F(X11View, AZoomTooLargeForTheXScreenIsReducedAndNoted) {
  // Xvfb's screen is 1280 x 1024: zoom 4 would make the window 1280 high.
  StartWenlox({"240x320", "4"});
  ASSERT_FALSE(HasFatalFailure());
  const PixelSize size = WindowSize(display_, window_);
  EXPECT_EQ(size.width, 720);
  EXPECT_EQ(size.height, 960);
  EXPECT_NE(wenlox_->ErrorOutput().find("wenlox: at zoom 4 the window (960x1280) is larger than "
                                        "the X screen (1280x1024); using zoom 3\n"),
            std::string::npos)
      << wenlox_->ErrorOutput();
  host::Surface screen;
  EXPECT_EQ(WaitForWindowToShowScreen(3, &screen).pixels, 0);
}

TEST_F(X11View, AResizedWindowShowsTheScreenAtItsNewWholeZoom) {
  StartWenlox();
  ASSERT_FALSE(HasFatalFailure());
  for (const int zoom : {1, 3}) {
    SCOPED_TRACE(zoom);
    XResizeWindow(display_, window_, 240 * zoom, 320 * zoom);
    XSync(display_, False);
    host::Surface screen;
    EXPECT_EQ(WaitForWindowToShowScreen(zoom, &screen).pixels, 0);
  }
}

void AskToClose(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
}

// Every window that a client of the display makes is told to the root
// window's listeners: a second copy, which finds the first one running and
// ends, makes none.
TEST_F(X11View, ASecondCopyEndsWithoutEverShowingAWindow) {
  StartWenlox();
  if (HasFatalFailure()) return;
  XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
  XSync(display_, False);
  WenloxProcess second(WenloxProcess::SameHomeAs{*wenlox_});
  second.Start(WENLOX_BINARY, {{"DISPLAY", view_.server().Name()}});
  EXPECT_EQ(second.WaitForExit(seconds(10)), 0) << second.ErrorOutput();
  XSync(display_, False);
  int made = 0;
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    if (event.type == CreateNotify) ++made;
  }
  EXPECT_EQ(made, 0) << "windows made while the second copy ran";
  EXPECT_EQ(wenlox_->WaitForExit(seconds(0)), -1) << "the first copy ended";
}

// The top-most of the root's children.
Window TopMostWindow(Display* display) {
  Window root{}, parent{};
  Window* children = nullptr;
  unsigned int count = 0;
  XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
  const Window top = count > 0 ? children[count - 1] : 0;
  if (children) XFree(children);
  return top;
}

Window FocusedWindow(Display* display) {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  return focus;
}

// Without a window manager, a second start raises the first copy's window
// over the window the user works in and gives it the keyboard.
TEST_F(X11View, WithoutAWindowManagerASecondStartRaisesTheFirstCopysWindow) {
  StartWenlox();
  ASSERT_FALSE(HasFatalFailure());
  const Window other =
      XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 600, 800, 0, 0, 0);
  XMapRaised(display_, other);
  XSync(display_, False);
  XSetInputFocus(display_, other, RevertToParent, CurrentTime);
  XSync(display_, False);
  ASSERT_EQ(TopMostWindow(display_), other);
  ASSERT_EQ(FocusedWindow(display_), other);

  WenloxProcess second(WenloxProcess::SameHomeAs{*wenlox_});
  second.Start(WENLOX_BINARY, {{"DISPLAY", view_.server().Name()}});
  EXPECT_EQ(second.WaitForExit(seconds(10)), 0) << second.ErrorOutput();
  EXPECT_TRUE(WaitUntil([&] { return TopMostWindow(display_) == window_; }, kPatience))
      << "the first copy's window stays under the other";
  EXPECT_TRUE(WaitUntil([&] { return FocusedWindow(display_) == window_; }, kPatience))
      << "the first copy's window has no keyboard";
  XDestroyWindow(display_, other);
  XSync(display_, False);
}

// The X server's time now, from a change of a property of `window`.
Time ServerTimeNow(Display* display, Window window) {
  const Atom stamp = XInternAtom(display, "_TEST_TIME", False);
  const unsigned char nothing = 0;
  XSelectInput(display, window, PropertyChangeMask);
  XChangeProperty(display, window, stamp, stamp, 8, PropModeAppend, &nothing, 0);
  XEvent event{};
  do {
    XWindowEvent(display, window, PropertyChangeMask, &event);
  } while (event.xproperty.atom != stamp);
  return event.xproperty.time;
}

// The test as a window manager that activates windows on request: it
// takes the root's redirected requests and says so in the root's
// properties, the way a window manager does.
Window ActAsAWindowManager(Display* display) {
  const Window root = DefaultRootWindow(display);
  const Window check = XCreateSimpleWindow(display, root, -1, -1, 1, 1, 0, 0, 0);
  const Atom checkName = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  for (const Window window : {root, check}) {
    XChangeProperty(display, window, checkName, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&check), 1);
  }
  const Atom active = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  XChangeProperty(display, root, XInternAtom(display, "_NET_SUPPORTED", False), XA_ATOM, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&active), 1);
  XSelectInput(display, root, SubstructureRedirectMask);
  XSync(display, False);
  return check;
}

// The first request to activate a window that reached the window manager.
std::optional<XClientMessageEvent> ActivationAsked(Display* display) {
  const Atom active = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  std::optional<XClientMessageEvent> asked;
  WaitUntil(
      [&] {
        XEvent event;
        while (!asked && XCheckTypedEvent(display, ClientMessage, &event)) {
          if (event.xclient.message_type == active) asked = event.xclient;
        }
        return asked.has_value();
      },
      kPatience);
  return asked;
}

// A second start asks the window manager to activate the first copy's
// window as an application (source 1), with the time of the start: its
// launcher's, or else the X server's while it started.
TEST_F(X11View, ASecondStartAsksTheWindowManagerWithTheTimeOfTheStart) {
  for (const bool launched : {false, true}) {
    SCOPED_TRACE(launched ? "from a launcher" : "from a terminal");
    StartWenlox();
    ASSERT_FALSE(HasFatalFailure());
    const Window check = ActAsAWindowManager(display_);
    const Time before = ServerTimeNow(display_, check);
    WenloxProcess second(WenloxProcess::SameHomeAs{*wenlox_});
    std::map<std::string, std::string> environment{{"DISPLAY", view_.server().Name()}};
    if (launched) environment["DESKTOP_STARTUP_ID"] = "launcher/test-3-0_TIME1234";
    second.Start(WENLOX_BINARY, environment);
    EXPECT_EQ(second.WaitForExit(seconds(10)), 0) << second.ErrorOutput();
    const Time after = ServerTimeNow(display_, check);

    const std::optional<XClientMessageEvent> asked = ActivationAsked(display_);
    ASSERT_TRUE(asked) << "no request reached the window manager";
    EXPECT_EQ(asked->window, window_);
    EXPECT_EQ(asked->data.l[0], 1) << "not asked as an application";
    const auto time = static_cast<Time>(asked->data.l[1]);
    if (launched) {
      EXPECT_EQ(time, 1234u);
    } else {
      EXPECT_GE(time, before);
      EXPECT_LE(time, after);
    }
    XSelectInput(display_, DefaultRootWindow(display_), NoEventMask);
    XDeleteProperty(display_, DefaultRootWindow(display_),
                    XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False));
    XDestroyWindow(display_, check);
    XSync(display_, False);
    wenlox_->Signal(SIGTERM);
    EXPECT_EQ(wenlox_->WaitForExit(seconds(10)), 0);
  }
}

TEST_F(X11View, ClosingTheWindowOrSigtermEndsTheProgramOnItsOwnPath) {
  for (const bool closeTheWindow : {true, false}) {
    SCOPED_TRACE(closeTheWindow ? "the window closed" : "SIGTERM");
    StartWenlox();
    ASSERT_FALSE(HasFatalFailure());
    if (closeTheWindow) {
      AskToClose(display_, window_);
    } else {
      wenlox_->Signal(SIGTERM);
    }
    EXPECT_EQ(wenlox_->WaitForExit(seconds(10)), 0);
    EXPECT_TRUE(WaitUntil([&] { return IsGone(display_, window_); }, kPatience));
    EXPECT_NE(harness::ReadFile(wenlox_->DevicePath("wenlox.log")).find(" - Init ended\n"),
              std::string::npos);
  }
}

TEST(NoDisplay, WenloxSaysSoOnceAndRunsHeadless) {
  const struct {
    const char* display;  // null: DISPLAY not set
    std::string said;
  } cases[] = {
      {nullptr, "wenlox: no display (DISPLAY is not set); running headless\n"},
      {":4093", "wenlox: no display (cannot open \":4093\"); running headless\n"},
  };
  for (const auto& run : cases) {
    WenloxProcess wenlox;
    std::map<std::string, std::string> environment;
    if (run.display) environment["DISPLAY"] = run.display;
    wenlox.Start(WENLOX_BINARY, environment);
    EXPECT_TRUE(wenlox.WaitUntilPublished(seconds(10))) << run.said;
    wenlox.Signal(SIGTERM);
    EXPECT_EQ(wenlox.WaitForExit(seconds(10)), 0) << run.said;
    EXPECT_EQ(harness::Occurrences(wenlox.ErrorOutput(), run.said), 1) << wenlox.ErrorOutput();
  }
}

}  // namespace
