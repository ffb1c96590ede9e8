// The headless device: signals reach the program as a user's close, a
// screenshot on request, and timers wake the thread on the real clock.
#include <signal.h>

#include <filesystem>

#include "host/drawing/screenshot.h"
#include "tests/support/message_log.h"

namespace {

using message_log::MakeWindow;
using message_log::Recorded;
using message_log::SequenceIs;

class HeadlessSignals : public message_log::ScriptedBoot {
 protected:
  host::EventSourceKind Source() const override { return host::EventSourceKind::Headless; }
};

void RunUntilQuit() {
  MSG message;
  while (GetMessageW(&message, HWND{}, 0, 0)) DispatchMessageW(&message);
}

TEST_F(HeadlessSignals, TerminationAndInterruptCloseTheProgramsWindows) {
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    HWND first = MakeWindow("first", WS_POPUP | WS_VISIBLE);
    HWND second = MakeWindow("second");
    ASSERT_NE(second, HWND{});
    MakeWindow("child", WS_CHILD, first);
    HWND taskbar = FindWindowW(u"HHTaskBar", nullptr);
    message_log::React(
        [second](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
          if (window == second && message == WM_DESTROY) PostQuitMessage(0);
          return std::nullopt;
        });
    message_log::ClearLog();

    raise(signal);
    RunUntilQuit();

    EXPECT_FALSE(IsWindow(first));
    EXPECT_FALSE(IsWindow(second));
    EXPECT_TRUE(IsWindow(taskbar));  // the device's own windows stay
    EXPECT_TRUE(SequenceIs(Recorded({WM_CLOSE, WM_DESTROY}), {{"first", WM_CLOSE},
                                                              {"first", WM_DESTROY},
                                                              {"child", WM_DESTROY},
                                                              {"second", WM_CLOSE},
                                                              {"second", WM_DESTROY}}));
  }
}

TEST_F(HeadlessSignals, UserSignalOneWritesAScreenshot) {
  std::string screenshot = std::string(std::getenv("XDG_DATA_HOME")) + "/wenlox/device/screen.png";
  HWND window = MakeWindow("window");
  ASSERT_NE(SetTimer(window, 1, 20, nullptr), 0u);
  message_log::React([](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_TIMER) PostQuitMessage(0);
    return std::nullopt;
  });

  raise(SIGUSR1);
  RunUntilQuit();

  EXPECT_TRUE(std::filesystem::exists(screenshot));
}

TEST_F(HeadlessSignals, ATimerWakesTheSleepingThread) {
  HWND window = MakeWindow("window");
  ASSERT_NE(SetTimer(window, 1, 30, nullptr), 0u);
  message_log::React([](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_TIMER) PostQuitMessage(0);
    return std::nullopt;
  });

  RunUntilQuit();
  EXPECT_TRUE(SequenceIs(Recorded({WM_TIMER}), {{"window", WM_TIMER}}));
}

}  // namespace
