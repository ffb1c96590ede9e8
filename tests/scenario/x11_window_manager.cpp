// The real `wenlox` on an X server of its own with a window manager
// (openbox): a second start brings the first copy's window forward, also
// when the user works in another window and when a launcher's startup id
// comes with it; and a second start that does not find the first copy's
// window finds it by the process scan, which asks whether to show the tray
// icon again when it is off.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "host/drawing/surface.h"
#include "platform/gdi.h"
#include "tests/support/program_harness.h"
#include "tests/support/screen_text.h"
#include "tests/support/temporary_home.h"
#include "tests/support/wenlox_process.h"

// Last: Xlib's macros (None, Bool, Status) would clash with the names above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "tests/support/x11/view_pictures.h"
#include "tests/support/x11/view_windows.h"
#include "tests/support/x11/viewed_program.h"
#include "tests/support/x11/window_manager.h"

namespace {

namespace fs = std::filesystem;

using harness::ActiveWindow;
using harness::ViewedProgram;
using harness::WaitUntil;
using harness::WenloxProcess;
using std::chrono::seconds;

constexpr auto kPatience = std::chrono::milliseconds(10000);
const std::string kTitle = "Wenlox \u2014 Pocket PC 240x320";
constexpr char kTrayHidden[] =
    "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\n\"tray\"=dword:00000001\n";

// Asks the window manager to activate a window, as a task bar does when
// the user clicks the window's button.
void ActivateAsTheUser(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = 2;  // a pager or task bar, on the user's behalf
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XSync(display, False);
}

// The startup notification messages sent to the root window since the
// test began to listen, each put together from its pieces.
std::vector<std::string> StartupMessages(Display* display) {
  const Atom begin = XInternAtom(display, "_NET_STARTUP_INFO_BEGIN", False);
  const Atom more = XInternAtom(display, "_NET_STARTUP_INFO", False);
  std::vector<std::string> messages;
  std::map<Window, std::string> pending;
  XEvent event;
  while (XCheckTypedEvent(display, ClientMessage, &event)) {
    const XClientMessageEvent& piece = event.xclient;
    if (piece.message_type != begin && piece.message_type != more) continue;
    if (piece.message_type == begin) pending[piece.window].clear();
    std::string& message = pending[piece.window];
    for (int index = 0; index < 20; ++index) {
      if (piece.data.b[index] == 0) {
        messages.push_back(message);
        pending.erase(piece.window);
        break;
      }
      message += piece.data.b[index];
    }
  }
  return messages;
}

std::string TextProperty(Display* display, Window window, const char* name) {
  Atom type{};
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  std::string text;
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False,
                         AnyPropertyType, &type, &format, &count, &remaining, &data) == Success &&
      data != nullptr && format == 8) {
    text.assign(reinterpret_cast<char*>(data), count);
  }
  if (data) XFree(data);
  return text;
}

class X11WindowManager : public testing::Test {
 protected:
  void SetUp() override {
    if (!view_.server().Started())
      GTEST_SKIP() << "Xvfb cannot start here (is the xvfb package installed?)";
    display_ = view_.display();
    ASSERT_NE(display_, nullptr) << "cannot open Xvfb's display " << view_.server().Name();
    manager_ = std::make_unique<harness::WindowManager>(view_.server(), display_);
    if (!manager_->Started())
      GTEST_SKIP() << "openbox cannot start here (is the openbox package installed?)";
  }

  // The first copy, in a new home, and its view's window.
  void StartFirstCopy(const std::map<std::string, std::string>& environment = {}) {
    const std::string problem = view_.Start(WENLOX_BINARY, environment, kTitle);
    ASSERT_TRUE(problem.empty()) << problem;
    first_ = &view_.wenlox();
  }

  // A window of the test's own, the one the user works in, made active as
  // the user would, once the window manager shows it.
  Window OtherWindowActive() {
    const Window other =
        XCreateSimpleWindow(display_, DefaultRootWindow(display_), 300, 0, 200, 200, 0, 0, 0);
    XMapWindow(display_, other);
    XSync(display_, False);
    WaitUntil(
        [&] {
          XWindowAttributes attributes{};
          XGetWindowAttributes(display_, other, &attributes);
          return attributes.map_state == IsViewable;
        },
        kPatience);
    ActivateAsTheUser(display_, other);
    WaitUntil([&] { return ActiveWindow(display_) == other; }, kPatience);
    return other;
  }

  // Starts a second copy in the first copy's home, on the test's display.
  void StartSecondCopy(WenloxProcess* second, std::map<std::string, std::string> environment) {
    environment["DISPLAY"] = view_.server().Name();
    second->Start(WENLOX_BINARY, environment);
  }

  ViewedProgram view_;
  Display* display_ = nullptr;
  std::unique_ptr<harness::WindowManager> manager_;
  WenloxProcess* first_ = nullptr;
};

struct SecondStart {
  const char* name;
  std::string startupId;  // DESKTOP_STARTUP_ID; empty: not set
};

// While the user works in another window, a second start (from a terminal,
// or from a launcher that gave it a startup id) ends at once and the first
// copy's window is the active one; a launcher's launch ends too.
TEST_F(X11WindowManager, ASecondStartBringsTheFirstCopysWindowForward) {
  const SecondStart starts[] = {
      {"from a terminal", ""},
      {"from a launcher", "launcher/test-1-0_TIME4000000000"},
  };
  for (const SecondStart& start : starts) {
    SCOPED_TRACE(start.name);
    StartFirstCopy();
    ASSERT_FALSE(HasFatalFailure());
    const Window first = view_.window();
    const Window other = OtherWindowActive();
    ASSERT_EQ(ActiveWindow(display_), other) << "the test's window did not become active";
    XSelectInput(display_, DefaultRootWindow(display_), PropertyChangeMask);
    XSync(display_, False);

    WenloxProcess second(WenloxProcess::SameHomeAs{*first_});
    std::map<std::string, std::string> environment;
    if (!start.startupId.empty()) environment["DESKTOP_STARTUP_ID"] = start.startupId;
    StartSecondCopy(&second, environment);
    EXPECT_EQ(second.WaitForExit(seconds(10)), 0) << second.ErrorOutput();
    EXPECT_TRUE(WaitUntil([&] { return ActiveWindow(display_) == first; }, kPatience))
        << "the active window is " << ActiveWindow(display_) << ", not the first copy's " << first;
    if (!start.startupId.empty()) {
      EXPECT_EQ(TextProperty(display_, first, "_NET_STARTUP_ID"), start.startupId);
      std::vector<std::string> messages;
      WaitUntil(
          [&] {
            for (const std::string& message : StartupMessages(display_)) {
              messages.push_back(message);
            }
            return !messages.empty();
          },
          kPatience);
      EXPECT_EQ(messages, std::vector<std::string>{"remove: ID=\"" + start.startupId + "\""});
    }
    XSelectInput(display_, DefaultRootWindow(display_), NoEventMask);
    XDestroyWindow(display_, other);
    first_->Signal(SIGTERM);
    EXPECT_EQ(first_->WaitForExit(seconds(10)), 0);
  }
}

// Started by a launcher, the first copy names the launch on its window and
// ends it once the window shows.
TEST_F(X11WindowManager, ALaunchThatStartsTheFirstCopyEndsWhenItsWindowShows) {
  XSelectInput(display_, DefaultRootWindow(display_), PropertyChangeMask);
  XSync(display_, False);
  const std::string startupId = "launcher/test-2-0_TIME4000000001";
  StartFirstCopy({{"DESKTOP_STARTUP_ID", startupId}});
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(TextProperty(display_, view_.window(), "_NET_STARTUP_ID"), startupId);
  std::vector<std::string> messages;
  WaitUntil(
      [&] {
        for (const std::string& message : StartupMessages(display_)) messages.push_back(message);
        return !messages.empty();
      },
      kPatience);
  EXPECT_EQ(messages, std::vector<std::string>{"remove: ID=\"" + startupId + "\""});
}

// A folder of the test's, gone with it.
struct Folder {
  Folder() : path(harness::MakeTemporaryDirectory("wenlox-settings")) {}
  ~Folder() { harness::RemoveTemporaryDirectory(path); }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  std::string path;
};

// The device screen in a picture of the window at zoom 2.
host::Surface DeviceScreenIn(const host::Surface& window) {
  host::Surface screen;
  screen.Resize(window.width / 2, window.height / 2);
  for (int y = 0; y < screen.height; ++y) {
    for (int x = 0; x < screen.width; ++x) screen.At(x, y) = window.At(2 * x, 2 * y);
  }
  return screen;
}

// Whether the window shows this line of a message box's text.
bool ShowsLine(Display* display, Window window, const std::u16string& line) {
  const host::Surface screen = DeviceScreenIn(harness::WindowPicture(display, window));
  const auto font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  return harness::FindLineIn(screen, line, font).has_value();
}

void PressEnter(Display* display) {
  harness::Key(display, XK_Return, true);
  harness::Key(display, XK_Return, false);
}

// The first copy runs with the tray icon off. A second start on the same
// files whose window check misses the first copy's window (its windows are
// published in another runtime folder) finds the copy by the process scan:
// it asks whether to show the icon again, Yes stores the icon shown for the
// next start and says so, and OK ends the second start without a display
// window of its own; the first copy runs on.
TEST_F(X11WindowManager, AProcessScanThatFindsTheFirstCopyOffersTheHiddenTrayIcon) {
  const Folder settings;
  const std::string& config = settings.path;
  const std::string registry = config + "/wenlox/registry.reg";
  harness::WriteFile(registry, kTrayHidden);
  StartFirstCopy({{"XDG_CONFIG_HOME", config}});
  ASSERT_FALSE(HasFatalFailure());
  const std::string otherRuntime = first_->home() + "/other-runtime";
  fs::create_directory(otherRuntime);
  fs::permissions(otherRuntime, fs::perms::owner_all);

  WenloxProcess second(WenloxProcess::SameHomeAs{*first_});
  StartSecondCopy(&second, {{"XDG_CONFIG_HOME", config}, {"XDG_RUNTIME_DIR", otherRuntime}});
  const Window asking = harness::AwaitWindowOfProcess(display_, second.pid());
  ASSERT_NE(asking, 0u) << "the second start showed nothing: " << second.ErrorOutput();
  ActivateAsTheUser(display_, asking);
  ASSERT_TRUE(WaitUntil([&] { return ShowsLine(display_, asking, u"Show tray icon?"); }, kPatience))
      << "no question";
  ASSERT_TRUE(WaitUntil([&] { return ActiveWindow(display_) == asking; }, kPatience));
  PressEnter(display_);  // Yes, the first button
  EXPECT_TRUE(WaitUntil(
      [&] {
        return harness::ReadFile(registry).find("\"tray\"=dword:00000000") != std::string::npos;
      },
      kPatience))
      << harness::ReadFile(registry);
  EXPECT_TRUE(WaitUntil([&] { return ShowsLine(display_, asking, u"You`ll see it after reset."); },
                        kPatience));
  PressEnter(display_);  // OK
  EXPECT_EQ(second.WaitForExit(seconds(10)), 0) << second.ErrorOutput();
  EXPECT_EQ(first_->WaitForExit(seconds(0)), -1) << "the first copy ended";
}

}  // namespace
