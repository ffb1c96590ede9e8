// Draws the pictures of the display that docs/ shows: the program on a
// scripted device, offline, with two sets of counters (one whose texts fit
// the display and one whose texts are wider), at zoom 1 and enlarged.
//
//   cmake --build build --target display_pictures && build/tools/docs/display_pictures
//   docs/FILE.png
#include <cstdio>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "host/drawing/screenshot.h"
#include "host/events/scripted.h"
#include "platform/windows.h"
#include "tests/support/display_picture.h"
#include "tests/support/program_harness.h"

namespace {

constexpr int kEnlarged = 6;
constexpr int kMargin = 8;
constexpr int kContext = 8;  // taskbar pixels shown on each side of the display
constexpr std::uint32_t kPaper = 0xFFFFFF;

// Day and month counters whose texts are "812k" and "9.87m", and "13.68m"
// and "1370m" (1370.10 MB, its decimals dropped to fit).
const char* const kCounterFiles[] = {"500 312 9000 1107 20000 3000 8627",
                                     "10000 4008 1000000 402982 2000000 500000 8627"};

host::Surface DisplayWithCounters(const char* counterFile) {
  harness::ScriptedDevice device;
  harness::WriteFile(device.DevicePath("Windows/info.tm"), counterFile);
  host::Surface area;
  host::scripted::At(1000, [&] {
    const int x = appState.settings.taskbarX;
    area = harness::ScreenArea(RECT{x - kContext, 0, x + 30 + kContext, 26});
  });
  host::scripted::At(2000, [] { PostMessageW(appState.mainWindow, WM_CLOSE, 0, 0); });
  device.RunProgram();
  return area;
}

void Paste(host::Surface& into, const host::Surface& picture, int left, int top, int zoom) {
  for (int y = 0; y < picture.height * zoom; ++y) {
    for (int x = 0; x < picture.width * zoom; ++x) {
      into.At(left + x, top + y) = picture.At(x / zoom, y / zoom);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: display_pictures FILE.png\n");
    return 2;
  }
  std::vector<host::Surface> displays;
  for (const char* counterFile : kCounterFiles)
    displays.push_back(DisplayWithCounters(counterFile));
  const int width = displays[0].width, height = displays[0].height;
  const int column = width * kEnlarged + kMargin;
  host::Surface picture;
  picture.Resize(kMargin + column * static_cast<int>(displays.size()),
                 kMargin * 3 + height + height * kEnlarged, kPaper);
  for (std::size_t index = 0; index < displays.size(); ++index) {
    const int left = kMargin + column * static_cast<int>(index);
    Paste(picture, displays[index], left, kMargin, 1);
    Paste(picture, displays[index], left, kMargin * 2 + height, kEnlarged);
  }
  return host::WriteSurfacePng(picture, argv[1]) ? 0 : 1;
}
