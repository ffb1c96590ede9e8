// The shell's taskbar: its place and size, its gradient as the display
// copies it, its clock, the tray's icons in it, and windows over it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "host/drawing/screen.h"
#include "host/drawing/screenshot.h"
#include "host/events/scripted.h"
#include "host/host.h"
#include "host/shell/shell_records.h"
#include "host/system/event_source.h"
#include "host/windowing/timers.h"
#include "platform/gdi.h"
#include "platform/resources.h"
#include "platform/shell.h"
#include "platform/windows.h"
#include "tests/support/png_file.h"
#include "tests/support/scripted_host.h"
#include "wenlox_resources.h"

namespace {

// Checks the taskbar by comparing pixels: one helper copies a column through the taskbar's own
// device context, another reads the composed screen, and the tests compare the two or compare
// snapshots before and after a change. A test boots a device, registers the plain window class on
// it, and powers it off at the end. Time stands where the test leaves it and moves on through
// RunUntil, so two snapshots with no such call between them share the same clock.
constexpr HINSTANCE kInstance = static_cast<HINSTANCE>(0x00C0FFEEu);
constexpr char16_t kPlainClass[] = u"TestPlain";

// Paints the window black, so a test can tell its pixels from the taskbar's gradient; other
// messages take the default path. BeginPaint and EndPaint belong together, as they mark the area
// as painted, and without them WM_PAINT would keep coming back.
LRESULT PlainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProcW(window, message, wParam, lParam);
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window, &paint);
  const HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  FillRect(dc, &paint.rcPaint, black);
  EndPaint(window, &paint);
  return 0;
}

// The class is registered after the boot, and again after each further boot, so CreateWindowExW
// finds it on the device now running.
void BootDevice(int width, int height) {
  harness::BootScripted(width, height);
  WNDCLASSW plainClass{};
  plainClass.lpfnWndProc = PlainProcedure;
  plainClass.hInstance = kInstance;
  plainClass.lpszClassName = kPlainClass;
  RegisterClassW(&plainClass);
}

// Boots the 240 by 320 device for tests that need just one size. The TaskbarGeometry tests do
// without it because they boot several sizes in a loop.
class Taskbar : public ::testing::Test {
 protected:
  void SetUp() override { BootDevice(240, 320); }
  void TearDown() override { host::PowerOff(); }
};

// Adds the three colour bytes, so the result runs from 0 for black to 765 for white. RGB(10, 20,
// 30) gives 60.
int Brightness(COLORREF color) {
  return static_cast<int>((color & 0xFF) + ((color >> 8) & 0xFF) + ((color >> 16) & 0xFF));
}

// The taskbar's column x, copied as the display copies its background.
std::vector<COLORREF> CopiedColumn(int x, int height) {
  const HWND taskbar = FindWindowW(u"HHTaskBar", nullptr);
  const HDC taskbarDc = GetDC(taskbar);
  const HDC memory = CreateCompatibleDC(taskbarDc);
  const HBITMAP bitmap = CreateCompatibleBitmap(taskbarDc, 1, height);
  const HBITMAP stock = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, 1, height, taskbarDc, x, 0, SRCCOPY);
  ReleaseDC(taskbar, taskbarDc);
  std::vector<COLORREF> column;
  column.reserve(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) column.push_back(GetPixel(memory, 0, y));
  SelectObject(memory, stock);
  DeleteObject(bitmap);
  DeleteDC(memory);
  return column;
}

// The composed screen's pixels of an area, row by row.
std::vector<std::uint32_t> ScreenArea(const RECT& area) {
  // The screen is composed once, so all pixels of the area come from the same moment. Right and
  // bottom are exclusive, as usual for a RECT.
  const host::Surface screen = host::ComposeScreen();
  std::vector<std::uint32_t> pixels;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) pixels.push_back(screen.At(x, y));
  }
  return pixels;
}

TEST(TaskbarGeometry, SpansTheTopOfTheScreenAtItsScale) {
  struct Case {
    int width, height, taskbarHeight;
  };
  // Turning the small screen on its side leaves the height at 26; doubling both sides of the
  // screen doubles it to 52.
  for (const Case screen : {Case{240, 320, 26}, Case{320, 240, 26}, Case{480, 640, 52}}) {
    BootDevice(screen.width, screen.height);
    const HWND taskbar = FindWindowW(u"HHTaskBar", nullptr);
    ASSERT_NE(taskbar, HWND{});
    EXPECT_EQ(taskbar, host::TaskbarWindow());
    EXPECT_TRUE(IsWindowVisible(taskbar));
    RECT bounds{};
    GetWindowRect(taskbar, &bounds);
    EXPECT_EQ(bounds.left, 0);
    EXPECT_EQ(bounds.top, 0);
    // With left at 0, the exclusive right edge equals the width of the screen.
    EXPECT_EQ(bounds.right, screen.width);
    EXPECT_EQ(bounds.bottom, screen.taskbarHeight) << screen.width << "x" << screen.height;
    EXPECT_EQ(host::TaskbarHeight(), screen.taskbarHeight);
    host::PowerOff();
  }
}

TEST(TaskbarGeometry, ItsColumnCopyShowsAGradientLighterAtTheTop) {
  for (const int width : {240, 480}) {
    // Keeps the 3 to 4 shape: 240 gives 320 and 480 gives 640.
    BootDevice(width, width * 4 / 3);
    const int height = host::TaskbarHeight();
    const int displayX = width == 240 ? 116 : 232;
    // Reads the column just left of displayX: 115 on the small screen and 231 on the large one.
    const std::vector<COLORREF> column = CopiedColumn(displayX - 1, height);
    // The margin of 60 is on the sum of three channels, about 20 for each.
    EXPECT_GT(Brightness(column.front()), Brightness(column.back()) + 60) << width;
    EXPECT_NE(column[0], column[1]) << "neighbouring rows differ";
    for (int y = 1; y < height; ++y) {
      // Equal neighbours are allowed here, so the gradient may have steps but must not turn
      // lighter again further down. The first two rows are held to more by the check above.
      EXPECT_LE(Brightness(column[y]), Brightness(column[y - 1])) << "row " << y;
    }
    const COLORREF top = column.front();
    // A COLORREF keeps red in its lowest byte and blue in the third, so this asks for more blue
    // than red in the top row.
    EXPECT_GT((top >> 16) & 0xFF, top & 0xFF) << "blue";
    host::PowerOff();
  }
}

TEST_F(Taskbar, TheScreenShowsTheTaskbarAtTheTop) {
  const std::vector<COLORREF> column = CopiedColumn(115, 26);
  // A null window gives the context of the whole screen, whose coordinates match the taskbar's
  // because the taskbar starts at 0, 0.
  const HDC screen = GetDC(HWND{});
  for (int y = 0; y < 26; ++y) EXPECT_EQ(GetPixel(screen, 115, y), column[y]) << "row " << y;
  // Rows 0 to 25 belong to the taskbar, so row 26 is the first one below it.
  EXPECT_NE(GetPixel(screen, 115, 26), column[25]) << "the backdrop starts below";
  ReleaseDC(HWND{}, screen);
}

TEST_F(Taskbar, ATopMostWindowShowsOverIt) {
  // The window covers x 116 to 145 and y 0 to 25. The checks below take its first and last corner,
  // then x 146, the first column outside it.
  const HWND window =
      CreateWindowExW(WS_EX_TOPMOST, kPlainClass, u"", WS_POPUP | WS_VISIBLE, 116, 0, 30, 26,
                      host::TaskbarWindow(), HMENU{}, kInstance, nullptr);
  ASSERT_NE(window, HWND{});
  // Delivers WM_PAINT at once, so the black is there without running a message loop.
  UpdateWindow(window);
  const HDC screen = GetDC(HWND{});
  EXPECT_EQ(GetPixel(screen, 116, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(screen, 145, 25), RGB(0, 0, 0));
  EXPECT_NE(GetPixel(screen, 146, 0), RGB(0, 0, 0));
  ReleaseDC(HWND{}, screen);
}

TEST_F(Taskbar, TheClockIsWhiteAndTurnsWithTheMinute) {
  const RECT clock{190, 0, 240, 26};
  int white = 0;
  // Each comparison adds 1 or 0, so this counts the pixels that are exactly white.
  for (const std::uint32_t pixel : ScreenArea(clock)) white += pixel == 0xFFFFFF;
  EXPECT_GT(white, 10);

  const std::vector<std::uint32_t> atNine = ScreenArea(clock);
  // Times are milliseconds since the boot, which starts at 09:00:00. At 59'000 the minute is not
  // over yet; 60'500 is half a second past the turn.
  harness::RunUntil(59'000);
  EXPECT_EQ(ScreenArea(clock), atNine) << "09:00 until the minute is over";
  harness::RunUntil(60'500);
  EXPECT_NE(ScreenArea(clock), atNine) << "09:01";
  // A fresh snapshot is needed: comparing 09:02 with 09:00 would not show that the second turn was
  // drawn.
  const std::vector<std::uint32_t> atOne = ScreenArea(clock);
  harness::RunUntil(120'500);
  EXPECT_NE(ScreenArea(clock), atOne) << "09:02";
}

// Started at 09:00:30, the clock turns at 09:01:00 and at each full minute
// after it, also once the thread was held over the turn of a minute (as
// the planner's establish holds it): the late tick arms the next one for
// the next full minute, not for a minute after itself.
TEST(TaskbarClock, TurnsAtEachFullMinuteFromAnyStartAndAfterALateTick) {
  host::DeviceConfig config;
  config.source = host::EventSourceKind::Scripted;
  config.scriptedStart = SYSTEMTIME{2008, 12, 6, 27, 9, 0, 30, 0};
  host::Boot(config);
  const RECT clock{190, 0, 240, 26};
  const std::vector<std::uint32_t> atNine = ScreenArea(clock);
  harness::RunUntil(29'500);
  EXPECT_EQ(ScreenArea(clock), atNine) << "09:00 until the minute is over";
  harness::RunUntil(30'500);
  const std::vector<std::uint32_t> atOne = ScreenArea(clock);
  EXPECT_NE(atOne, atNine) << "09:01";
  harness::RunUntil(80'000);
  host::CurrentEventSource().Sleep(130'000);  // from 09:01:50 to 09:02:40
  harness::RunUntil(130'500);
  const std::vector<std::uint32_t> atTwo = ScreenArea(clock);
  EXPECT_NE(atTwo, atOne) << "09:02, as soon as the thread is free";
  harness::RunUntil(150'500);
  EXPECT_NE(ScreenArea(clock), atTwo) << "09:03 at the full minute";
  host::PowerOff();
}

// Headless, on the real clock, in a home of its own; the time zone as it
// was before comes back after the test.
class HeadlessTaskbar : public harness::ScriptedHost {
 protected:
  host::EventSourceKind Source() const override { return host::EventSourceKind::Headless; }
  void TearDown() override {
    if (zone_) {
      setenv("TZ", zone_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    harness::ScriptedHost::TearDown();
  }

  // The clock's area of a screenshot taken now in the time zone `zone`.
  std::vector<std::uint32_t> ClockOfScreenshotIn(const char* zone) const {
    setenv("TZ", zone, 1);
    const std::string path = host::DefaultScreenshotPath();
    EXPECT_TRUE(host::WriteScreenshot(path));
    const host::Surface picture = harness::ReadPng(path);
    std::vector<std::uint32_t> pixels;
    for (int y = kClock.top; y < kClock.bottom && y < picture.height; ++y) {
      for (int x = kClock.left; x < kClock.right; ++x) pixels.push_back(picture.At(x, y));
    }
    return pixels;
  }

  static constexpr RECT kClock{190, 0, 240, 26};

 private:
  std::optional<std::string> zone_ =
      std::getenv("TZ") ? std::optional<std::string>(std::getenv("TZ")) : std::nullopt;
};

// Nobody sees the screen between screenshots: the clock keeps no timer, so
// nothing wakes the thread for it, and a screenshot shows the minute it is
// taken in. A time zone five and a half hours east stands in for the turn
// of a minute: the same moment in another minute.
TEST_F(HeadlessTaskbar, HasNoTimerYetAScreenshotShowsTheCurrentMinute) {
  EXPECT_EQ(host::timers::NextDue(), host::kNoDeadline) << "a timer wakes the thread";
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::time_t minute = std::time(nullptr) / 60;
    const std::vector<std::uint32_t> west = ClockOfScreenshotIn("UTC0");
    const std::vector<std::uint32_t> east = ClockOfScreenshotIn("IST-5:30");
    InvalidateRect(host::TaskbarWindow(), nullptr, FALSE);
    UpdateWindow(host::TaskbarWindow());
    const std::vector<std::uint32_t> paintedEast = ClockOfScreenshotIn("IST-5:30");
    // A minute that turned meanwhile would tell nothing: the test is taken again.
    if (std::time(nullptr) / 60 != minute) continue;
    ASSERT_FALSE(west.empty());
    EXPECT_TRUE(east != west) << "the screenshot shows the minute it was taken in";
    EXPECT_TRUE(east == paintedEast) << "as the taskbar paints it";
    return;
  }
  FAIL() << "every attempt saw a minute turn";
}

TEST_F(Taskbar, TrayIconsAreDrawnBesideTheClock) {
  const HINSTANCE module = host::LoadModule(kWenloxResources);
  // The owner is created without WS_VISIBLE, so it adds no pixels of its own to the snapshots.
  const HWND owner = CreateWindowExW(0, kPlainClass, u"", WS_POPUP, 0, 100, 10, 10, HWND{}, HMENU{},
                                     kInstance, nullptr);
  const RECT tray{130, 0, 200, 26};
  // Taken before the icon is added, as the picture that must come back once it is deleted.
  const std::vector<std::uint32_t> empty = ScreenArea(tray);

  NOTIFYICONDATA data{};
  data.cbSize = sizeof data;
  data.hWnd = owner;
  data.uID = 100;
  data.uFlags = NIF_MESSAGE | NIF_ICON;
  data.uCallbackMessage = 9000;
  data.hIcon = LoadIconW(module, MAKEINTRESOURCEW(131));
  ASSERT_NE(data.hIcon, HICON{});
  ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &data));
  // Makes the taskbar paint what is pending now, since this test runs no events before it looks at
  // the screen.
  UpdateWindow(host::TaskbarWindow());
  const std::vector<std::uint32_t> shown = ScreenArea(tray);
  int white = 0;
  for (const std::uint32_t pixel : shown) white += pixel == 0xFFFFFF;
  EXPECT_GT(white, 4) << "the white television of the icon";

  ASSERT_TRUE(Shell_NotifyIcon(NIM_DELETE, &data));
  UpdateWindow(host::TaskbarWindow());
  EXPECT_EQ(ScreenArea(tray), empty);
  // Destroyed last, after the tray has given the icon up.
  DestroyIcon(data.hIcon);
}

}  // namespace
