// Headless, nobody sees the screen until it is composed for a screenshot:
// the message loop hands out no WM_PAINT, and the composition has every
// window paint what is due first, so a picture is never stale. Where the
// screen is watched (the scripted device, the view), the loop paints as
// before.
#include <gtest/gtest.h>

#include "host/drawing/screen.h"
#include "platform/gdi.h"
#include "platform/windows.h"
#include "tests/support/message_log.h"

namespace {

using message_log::MakeWindow;
using message_log::Recorded;

constexpr COLORREF kFirst = RGB(0xC0, 0x10, 0x10);
constexpr COLORREF kSecond = RGB(0x10, 0x10, 0xC0);
constexpr RECT kBounds{60, 100, 100, 130};

COLORREF painted = kFirst;

// The window paints itself in the colour of the moment.
void PaintInTheColourOfTheMoment() {
  message_log::React([](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message != WM_PAINT) return std::nullopt;
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(window, &paint);
    const HBRUSH brush = CreateSolidBrush(painted);
    const RECT client{0, 0, kBounds.right - kBounds.left, kBounds.bottom - kBounds.top};
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    EndPaint(window, &paint);
    return 0;
  });
}

// A shown window that paints itself in the colour of the moment, first
// kFirst.
HWND ShownWindow() {
  PaintInTheColourOfTheMoment();
  painted = kFirst;
  return MakeWindow("shown", WS_POPUP | WS_VISIBLE, HWND{}, WS_EX_TOPMOST, kBounds);
}

// Every message that is waiting, dispatched; how many of them were WM_PAINT.
int PumpAndCountPaints() {
  message_log::ClearLog();
  MSG message;
  while (PeekMessageW(&message, HWND{}, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  return static_cast<int>(Recorded({WM_PAINT}).size());
}

COLORREF ScreenAtTheWindow() {
  const host::Surface& screen = host::ComposeScreen();
  const std::uint32_t pixel =
      screen.pixels[static_cast<std::size_t>(kBounds.top + 5) * screen.width + kBounds.left + 5];
  return RGB(pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF);
}

class HeadlessPaints : public message_log::ScriptedBoot {
 protected:
  host::EventSourceKind Source() const override { return host::EventSourceKind::Headless; }
};

TEST_F(HeadlessPaints, TheLoopWaitsAndTheComposedScreenPaintsWhatIsDue) {
  const HWND window = ShownWindow();
  EXPECT_EQ(PumpAndCountPaints(), 0);
  EXPECT_EQ(ScreenAtTheWindow(), kFirst);

  painted = kSecond;
  InvalidateRect(window, nullptr, FALSE);
  EXPECT_EQ(PumpAndCountPaints(), 0);
  message_log::ClearLog();
  EXPECT_EQ(ScreenAtTheWindow(), kSecond);
  EXPECT_EQ(Recorded({WM_PAINT}).size(), 1u);
  // Painted once, it waits for nothing more.
  message_log::ClearLog();
  host::ComposeScreen();
  EXPECT_EQ(Recorded({WM_PAINT}).size(), 0u);
}

// UpdateWindow paints at once, headless too: the program's first paint.
TEST_F(HeadlessPaints, UpdateWindowStillPaintsAtOnce) {
  const HWND window = ShownWindow();
  PumpAndCountPaints();
  InvalidateRect(window, nullptr, FALSE);
  message_log::ClearLog();
  UpdateWindow(window);
  EXPECT_EQ(Recorded({WM_PAINT}).size(), 1u);
}

class WatchedPaints : public message_log::ScriptedBoot {};

TEST_F(WatchedPaints, TheLoopPaintsWhereTheScreenIsWatched) {
  const HWND window = ShownWindow();
  PumpAndCountPaints();
  InvalidateRect(window, nullptr, FALSE);
  EXPECT_EQ(PumpAndCountPaints(), 1);
}

}  // namespace
