// The composed screen: the backdrop, the windows' surfaces at their places in
// z-order, reading it through the screen's device context, and its damage.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "host/drawing/screen.h"
#include "host/host.h"
#include "platform/gdi.h"
#include "platform/windows.h"
#include "tests/support/scripted_host.h"

namespace {

// Opens windows that fill themselves with one colour on a scripted device and reads the composed
// screen back. Pane creates a window, notes its colour in the shared PaneColors map and forces a
// paint, which PaneProcedure answers by looking the colour up there. ScreenPixel composes the
// screen and converts one pixel to a COLORREF, while TakenDamage fetches the areas changed since
// the last time and clears them. A test that checks damage therefore takes it once beforehand, to
// drop what the set-up left.
constexpr HINSTANCE kInstance = static_cast<HINSTANCE>(0x00C0FFEEu);
constexpr char16_t kPaneClass[] = u"TestPane";
constexpr COLORREF kRed = RGB(220, 0, 0);
constexpr COLORREF kGreen = RGB(0, 180, 0);

// A window procedure gets no context of its own, so the colours are kept here by window, where the
// fixture and the procedure both reach them.
std::map<HWND, COLORREF>& PaneColors() {
  static std::map<HWND, COLORREF> colors;
  return colors;
}

// A pane paints its whole client area in its colour.
LRESULT PaneProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProcW(window, message, wParam, lParam);
  PAINTSTRUCT paint;
  // BeginPaint marks the window as painted. Without it WM_PAINT would keep coming back.
  const HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  // A window without a noted colour would get a new entry of 0, which is black.
  const HBRUSH brush = CreateSolidBrush(PaneColors()[window]);
  FillRect(dc, &client, brush);
  DeleteObject(brush);
  EndPaint(window, &paint);
  return 0;
}

class ScreenComposition : public harness::ScriptedHost {
 protected:
  void SetUp() override {
    // Comes first, because the class can be registered only once the device runs.
    ScriptedHost::SetUp();
    WNDCLASSW paneClass{};
    paneClass.lpfnWndProc = PaneProcedure;
    paneClass.hInstance = kInstance;
    paneClass.lpszClassName = kPaneClass;
    ASSERT_NE(RegisterClassW(&paneClass), 0);
  }
  void TearDown() override {
    ScriptedHost::TearDown();
    // Windows of the next test may get the same handles, and must not find the colours of this
    // one.
    PaneColors().clear();
  }

  // The right and bottom edges lie outside the window: {50, 100, 90, 130} makes it 40 wide and 30
  // high. Passing 0 for visible creates it hidden.
  static HWND Pane(RECT bounds, COLORREF color, DWORD exStyle = 0, DWORD visible = WS_VISIBLE) {
    const HWND window =
        CreateWindowExW(exStyle, kPaneClass, u"", WS_POPUP | visible, bounds.left, bounds.top,
                        bounds.right - bounds.left, bounds.bottom - bounds.top, HWND{}, HMENU{},
                        kInstance, nullptr);
    // The handle exists only after creation, so the colour is noted now, before UpdateWindow sends
    // WM_PAINT straight to the procedure without a message loop.
    PaneColors()[window] = color;
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    return window;
  }
};

COLORREF ScreenPixel(int x, int y) {
  const host::Surface screen = host::ComposeScreen();
  const std::uint32_t pixel = screen.At(x, y);
  // The surface holds red in bits 16 to 23, a COLORREF in the lowest byte: the pixel 0xDC0000
  // becomes 0x0000DC, which is kRed.
  return RGB(static_cast<BYTE>(pixel >> 16), static_cast<BYTE>(pixel >> 8),
             static_cast<BYTE>(pixel));
}

std::vector<RECT> TakenDamage() {
  std::vector<RECT> damage;
  host::TakeScreenDamage(&damage);
  return damage;
}

// Edges may coincide, so a rectangle covers itself.
bool Covers(const RECT& outer, const RECT& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
         outer.bottom >= inner.bottom;
}

TEST_F(ScreenComposition, TheScreenHasTheBootedSizeAndALightBackdrop) {
  const host::Surface screen = host::ComposeScreen();
  EXPECT_EQ(screen.width, 240);
  EXPECT_EQ(screen.height, 320);
  const COLORREF backdrop = ScreenPixel(120, 200);
  // Red, green and blue must each be at least 192 of 255.
  for (int shift : {0, 8, 16}) EXPECT_GE((backdrop >> shift) & 0xFF, 0xC0u);
}

TEST_F(ScreenComposition, AWindowShowsAtItsPosition) {
  const COLORREF backdrop = ScreenPixel(120, 200);
  Pane(RECT{50, 100, 90, 130}, kRed);
  EXPECT_EQ(ScreenPixel(50, 100), kRed);
  // The last pixel inside: the edges at 90 and 130 no longer belong to the window, as the checks
  // below show.
  EXPECT_EQ(ScreenPixel(89, 129), kRed);
  EXPECT_EQ(ScreenPixel(49, 100), backdrop);
  EXPECT_EQ(ScreenPixel(90, 100), backdrop);
  EXPECT_EQ(ScreenPixel(50, 130), backdrop);
}

TEST_F(ScreenComposition, WindowsStackInZOrderWithTopMostOnesLast) {
  struct Case {
    const char* name;
    DWORD firstExStyle, secondExStyle;
    COLORREF seen;
  };
  const Case cases[] = {
      {"the later window covers the earlier", 0, 0, kGreen},
      {"a top-most window stays over a later one", WS_EX_TOPMOST, 0, kRed},
      {"a later top-most window covers an earlier one", WS_EX_TOPMOST, WS_EX_TOPMOST, kGreen},
  };
  for (const Case& stack : cases) {
    const HWND first = Pane(RECT{40, 100, 100, 160}, kRed, stack.firstExStyle);
    const HWND second = Pane(RECT{70, 130, 130, 190}, kGreen, stack.secondExStyle);
    // The panes overlap from (70, 130) up to (100, 160), which holds this point. The next two
    // points lie in one pane each and must show its colour whatever the order.
    EXPECT_EQ(ScreenPixel(80, 140), stack.seen) << stack.name;
    EXPECT_EQ(ScreenPixel(45, 105), kRed) << stack.name;
    EXPECT_EQ(ScreenPixel(125, 185), kGreen) << stack.name;
    // Both go before the next case, which opens its panes at the same places.
    DestroyWindow(first);
    DestroyWindow(second);
  }
}

TEST_F(ScreenComposition, AHiddenWindowIsNotSeen) {
  const COLORREF backdrop = ScreenPixel(60, 110);
  const HWND window = Pane(RECT{50, 100, 90, 130}, kRed, 0, 0);
  EXPECT_EQ(ScreenPixel(60, 110), backdrop);
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  EXPECT_EQ(ScreenPixel(60, 110), kRed);
  ShowWindow(window, SW_HIDE);
  EXPECT_EQ(ScreenPixel(60, 110), backdrop);
}

// The screen is kept from one composition to the next, and only what was
// damaged since is composed again: after every change it is what composing
// the whole screen afresh shows.
TEST_F(ScreenComposition, TheKeptScreenIsWhatAFreshCompositionShows) {
  const HWND lower = Pane(RECT{40, 100, 100, 160}, kRed);
  const HWND upper = Pane(RECT{70, 130, 130, 190}, kGreen);
  const HWND topMost = Pane(RECT{0, 250, 30, 280}, kGreen, WS_EX_TOPMOST);
  // Gives the first change a kept screen to work on.
  host::ComposeScreen();
  const struct {
    const char* name;
    std::function<void()> change;
  } changes[] = {
      {"a window moves", [&] { SetWindowPos(lower, HWND{}, 10, 60, 0, 0, SWP_NOSIZE); }},
      {"a window grows", [&] { SetWindowPos(upper, HWND{}, 0, 0, 90, 100, SWP_NOMOVE); }},
      {"a window is raised",
       [&] { SetWindowPos(lower, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }},
      {"a window hides", [&] { ShowWindow(upper, SW_HIDE); }},
      {"a window shows again", [&] { ShowWindow(upper, SW_SHOW); }},
      {"a window is drawn into",
       [&] {
         // The window keeps its place and size here, so only the drawing itself can report the
         // damage.
         PaneColors()[lower] = kGreen;
         InvalidateRect(lower, nullptr, FALSE);
         UpdateWindow(lower);
       }},
      {"a window goes off the screen's edge",
       [&] { SetWindowPos(topMost, HWND{}, -15, 300, 0, 0, SWP_NOSIZE); }},
      {"a window is destroyed", [&] { DestroyWindow(upper); }},
  };
  for (const auto& step : changes) {
    step.change();
    const host::Surface kept = host::ComposeScreen();
    // Damaging the whole screen forces a full composition, which must match the one made from the
    // step's damage alone. The steps build on each other, so their order matters.
    host::DamageScreen(RECT{0, 0, kept.width, kept.height});
    EXPECT_EQ(host::ComposeScreen().pixels, kept.pixels) << step.name;
  }
}

TEST_F(ScreenComposition, TheScreenContextReadsTheComposedScreen) {
  Pane(RECT{50, 100, 90, 130}, kRed);
  // A null window asks for the context of the whole screen.
  const HDC screen = GetDC(HWND{});
  ASSERT_NE(screen, HDC{});
  EXPECT_EQ(GetPixel(screen, 60, 110), kRed);
  EXPECT_EQ(GetPixel(screen, 10, 200), ScreenPixel(10, 200));
  // Columns run from 0 to 239, so 240 is the first one outside.
  EXPECT_EQ(GetPixel(screen, 240, 0), CLR_INVALID);
  EXPECT_EQ(ReleaseDC(HWND{}, screen), 1);
}

TEST_F(ScreenComposition, AWindowContextDrawsOnlyInsideItsClientArea) {
  const COLORREF backdrop = ScreenPixel(45, 95);
  const HWND window = Pane(RECT{50, 100, 90, 130}, kRed);
  const HDC dc = GetDC(window);
  const HBRUSH brush = CreateSolidBrush(kGreen);
  // In client coordinates: on the screen it reaches from (40, 90) to (150, 200), across both
  // points that must still show the backdrop.
  const RECT beyond{-10, -10, 100, 100};
  FillRect(dc, &beyond, brush);
  DeleteObject(brush);
  ReleaseDC(window, dc);
  EXPECT_EQ(ScreenPixel(50, 100), kGreen);
  EXPECT_EQ(ScreenPixel(89, 129), kGreen);
  EXPECT_EQ(ScreenPixel(45, 95), backdrop);
  EXPECT_EQ(ScreenPixel(95, 135), backdrop);
}

TEST_F(ScreenComposition, DrawingIntoAWindowDamagesItsScreenArea) {
  const HWND window = Pane(RECT{50, 100, 90, 130}, kRed);
  TakenDamage();
  const HDC dc = GetDC(window);
  const HBRUSH brush = CreateSolidBrush(kGreen);
  // With the window at (50, 100), the first two cover (55, 105) to (60, 110) and (58, 108) to (70,
  // 112) on the screen. Together they span (55, 105) to (70, 112), the merged area below.
  const RECT first{5, 5, 10, 10}, overlapping{8, 8, 20, 12}, apart{30, 25, 35, 28};
  FillRect(dc, &first, brush);
  FillRect(dc, &overlapping, brush);
  FillRect(dc, &apart, brush);
  DeleteObject(brush);
  ReleaseDC(window, dc);

  const std::vector<RECT> damage = TakenDamage();
  ASSERT_EQ(damage.size(), 2u) << "touching areas merge, distant ones do not";
  const RECT merged{55, 105, 70, 112}, distant{80, 125, 85, 128};
  // The order of the areas is left open, and an area may be larger than what was drawn as long as
  // it stays inside the window.
  EXPECT_TRUE(Covers(damage[0], merged) || Covers(damage[1], merged));
  EXPECT_TRUE(Covers(damage[0], distant) || Covers(damage[1], distant));
  for (const RECT& area : damage) {
    EXPECT_TRUE(Covers(RECT{50, 100, 90, 130}, area)) << "inside the window";
  }
  EXPECT_TRUE(TakenDamage().empty()) << "taking the damage clears it";
}

// A device of a larger screen that nothing composed leaves no damage of
// its size behind for the next, smaller one.
TEST_F(ScreenComposition, ASmallerScreenAfterALargerOneComposesAtItsOwnSize) {
  host::ComposeScreen();
  host::PowerOff();
  // Started and powered off without composing, so damage noted for 480 by 640 is never used up by
  // this device.
  harness::BootScripted(480, 640);
  host::PowerOff();
  harness::BootScripted();
  const host::Surface screen = host::ComposeScreen();
  EXPECT_EQ(screen.width, 240);
  EXPECT_EQ(screen.height, 320);
  EXPECT_EQ(screen.pixels.size(), 240u * 320u);
}

TEST_F(ScreenComposition, DamageIsClippedToTheScreen) {
  TakenDamage();
  host::DamageScreen(RECT{-10, -20, 5, 6});
  // Begins at column 300, beyond the width of 240, so nothing of it is left and only the first
  // area remains, cut to (0, 0) to (5, 6).
  host::DamageScreen(RECT{300, 10, 400, 20});
  const std::vector<RECT> damage = TakenDamage();
  ASSERT_EQ(damage.size(), 1u);
  EXPECT_EQ(damage[0].left, 0);
  EXPECT_EQ(damage[0].top, 0);
  EXPECT_EQ(damage[0].right, 5);
  EXPECT_EQ(damage[0].bottom, 6);
}

}  // namespace
