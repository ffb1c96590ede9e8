// SIGUSR1 makes the running `wenlox` write the composed screen as a PNG
// among the device's files: screen.png at the device's root.
#include <gtest/gtest.h>

#include <ctime>
#include <map>
#include <string>

#include "app/app_state.h"
#include "host/drawing/screen.h"
#include "host/events/scripted.h"
#include "platform/windows.h"
#include "tests/support/program_harness.h"
#include "tests/support/wenlox_process.h"

namespace {

using std::chrono::seconds;

SYSTEMTIME LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return SYSTEMTIME{static_cast<WORD>(local.tm_year + 1900), static_cast<WORD>(local.tm_mon + 1),
                    static_cast<WORD>(local.tm_wday),        static_cast<WORD>(local.tm_mday),
                    static_cast<WORD>(local.tm_hour),        static_cast<WORD>(local.tm_min),
                    static_cast<WORD>(local.tm_sec),         0};
}

// The screen that the program composes on a device of this size, a second
// after it started at the beginning of `minute`'s minute.
host::Surface ComposedScreen(int width, int height, SYSTEMTIME minute) {
  harness::DeviceOptions options;
  options.screenWidth = width;
  options.screenHeight = height;
  minute.wSecond = 0;
  options.start = minute;
  harness::ScriptedDevice device(options);
  host::Surface screen;
  host::scripted::At(1000, [&] { screen = host::ComposeScreen(); });
  host::scripted::At(2000, [] { PostMessageW(appState.mainWindow, WM_CLOSE, 0, 0); });
  device.RunProgram();
  return screen;
}

int DifferingPixels(const host::Surface& a, const host::Surface& b) {
  if (a.width != b.width || a.height != b.height) return -1;
  int differing = 0;
  for (std::size_t index = 0; index < a.pixels.size(); ++index) {
    differing += a.pixels[index] != b.pixels[index];
  }
  return differing;
}

struct ScreenshotCase {
  std::string screen;  // WENLOX_SCREEN
  bool ownDataHome;    // XDG_DATA_HOME set, else the default under HOME
  int width;
  int height;
};

TEST(ScreenshotSignal, HeadlessTheScreenshotIsTheComposedScreen) {
  const ScreenshotCase cases[] = {
      {"240x320", false, 240, 320},
      {"480x640", true, 480, 640},
  };
  for (const ScreenshotCase& shot : cases) {
    SCOPED_TRACE(shot.screen);
    harness::WenloxProcess wenlox;
    std::map<std::string, std::string> environment{{"WENLOX_SCREEN", shot.screen}};
    if (shot.ownDataHome) environment["XDG_DATA_HOME"] = wenlox.home() + "/data";
    const std::string path = shot.ownDataHome ? wenlox.home() + "/data/wenlox/device/screen.png"
                                              : wenlox.DevicePath("screen.png");
    wenlox.Start(WENLOX_BINARY, environment);
    ASSERT_TRUE(wenlox.WaitUntilPublished(seconds(10)));

    // The taskbar's clock shows the minute, and on a busy machine it may
    // show the new one a moment late: take the screenshot again until it is
    // the program's screen of the minute it was taken in.
    host::Surface screenshot, composed;
    harness::WaitUntil(
        [&] {
          const SYSTEMTIME minute = LocalNow();
          screenshot = wenlox.Screenshot(path, seconds(10));
          composed = ComposedScreen(shot.width, shot.height, minute);
          return DifferingPixels(screenshot, composed) == 0;
        },
        seconds(20));
    EXPECT_EQ(screenshot.width, shot.width);
    EXPECT_EQ(screenshot.height, shot.height);
    EXPECT_EQ(DifferingPixels(screenshot, composed), 0);
  }
}

}  // namespace
