// BeginPaint and EndPaint: the part to paint, drawing clipped to it, the
// background erase when it was asked for, and nothing left behind.
#include <gtest/gtest.h>

#include <vector>

#include "host/drawing/objects.h"
#include "host/drawing/screen.h"
#include "host/host.h"
#include "platform/gdi.h"
#include "platform/windows.h"
#include "tests/support/scripted_host.h"

namespace {

// Runs paints through a window procedure that logs its messages and each PAINTSTRUCT, then
// compares the log and the screen's pixels with what was invalidated. A test marks a part invalid
// and calls UpdateWindow, which sends WM_PAINT straight to RecordingProcedure, so the log is
// complete when the call returns. The log is shared by the tests, and SetUp empties it before and
// after the window's first paint.
constexpr HINSTANCE kInstance = static_cast<HINSTANCE>(0x00C0FFEEu);
constexpr COLORREF kRed = RGB(220, 0, 0);
constexpr COLORREF kGreen = RGB(0, 180, 0);

struct PaintLog {
  // Changed between paints, so that new pixels can be told from old ones.
  COLORREF color = kRed;
  std::vector<UINT> messages;  // WM_ERASEBKGND and WM_PAINT, in order
  std::vector<PAINTSTRUCT> paints;
};

// A window procedure is a plain function with no fixture to reach, so the log lives in a static
// that both sides can find.
PaintLog& Log() {
  static PaintLog log;
  return log;
}

// Fills the whole client area; the paint's clip decides what changes.
LRESULT RecordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) Log().messages.push_back(message);
  if (message != WM_PAINT) return DefWindowProcW(window, message, wParam, lParam);
  // Logged before BeginPaint, which sends WM_ERASEBKGND itself; that is why the paint comes first
  // in the log.
  Log().messages.push_back(message);
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window, &paint);
  // Copied between BeginPaint and EndPaint, while it holds what BeginPaint answered.
  Log().paints.push_back(paint);
  RECT client;
  GetClientRect(window, &client);
  const HBRUSH brush = CreateSolidBrush(Log().color);
  FillRect(dc, &client, brush);
  DeleteObject(brush);
  EndPaint(window, &paint);
  return 0;
}

class PaintContexts : public harness::ScriptedHost {
 protected:
  void SetUp() override {
    ScriptedHost::SetUp();
    Log() = PaintLog{};
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = RecordingProcedure;
    windowClass.hInstance = kInstance;
    windowClass.lpszClassName = u"TestRecorder";
    RegisterClassW(&windowClass);
    window_ = CreateWindowExW(0, u"TestRecorder", u"", WS_POPUP | WS_VISIBLE, 50, 100, 40, 30,
                              HWND{}, HMENU{}, kInstance, nullptr);
    UpdateWindow(window_);
    // Forgets the first, red paint, so each test counts from zero.
    Log() = PaintLog{};
  }
  HWND window_{};
};

COLORREF ScreenPixel(int x, int y) {
  const HDC screen = GetDC(HWND{});
  const COLORREF pixel = GetPixel(screen, x, y);
  ReleaseDC(HWND{}, screen);
  return pixel;
}

TEST_F(PaintContexts, APaintDrawsOnlyThePartThatWasInvalid) {
  ASSERT_EQ(ScreenPixel(50, 100), kRed);
  Log().color = kGreen;
  const RECT part{10, 5, 20, 15};
  InvalidateRect(window_, &part, FALSE);
  UpdateWindow(window_);
  ASSERT_EQ(Log().paints.size(), 1u);
  const RECT painted = Log().paints[0].rcPaint;
  EXPECT_EQ(painted.left, 10);
  EXPECT_EQ(painted.top, 5);
  EXPECT_EQ(painted.right, 20);
  EXPECT_EQ(painted.bottom, 15);
  // The window lies at 50, 100, so the part from 10, 5 to 20, 15 covers screen columns 60 to 69
  // and rows 105 to 114. The first two points are its corners, the next two lie just outside.
  EXPECT_EQ(ScreenPixel(60, 105), kGreen);
  EXPECT_EQ(ScreenPixel(69, 114), kGreen);
  EXPECT_EQ(ScreenPixel(59, 105), kRed);
  EXPECT_EQ(ScreenPixel(70, 115), kRed);
}

TEST_F(PaintContexts, APaintLeavesTheWindowValidAndReleasesItsContext) {
  // Taken before the paint, so a context or brush left behind would raise the later count.
  const int live = host::LiveGdiObjectCount();
  InvalidateRect(window_, nullptr, FALSE);
  UpdateWindow(window_);
  UpdateWindow(window_);
  EXPECT_EQ(Log().paints.size(), 1u) << "a second update finds nothing to paint";
  EXPECT_EQ(host::LiveGdiObjectCount(), live);
}

TEST_F(PaintContexts, TheBackgroundIsErasedOnlyWhenAskedFor) {
  struct Case {
    BOOL erase;
    std::vector<UINT> messages;
  };
  const Case cases[] = {
      {FALSE, {WM_PAINT}},
      {TRUE, {WM_PAINT, WM_ERASEBKGND}},
  };
  for (const Case& paint : cases) {
    Log() = PaintLog{};
    InvalidateRect(window_, nullptr, paint.erase);
    UpdateWindow(window_);
    EXPECT_EQ(Log().messages, paint.messages) << "erase " << paint.erase;
    ASSERT_EQ(Log().paints.size(), 1u);
    // The class has no background brush, so the default handling erases nothing and fErase still
    // tells the painter to do it.
    EXPECT_EQ(Log().paints[0].fErase, paint.erase) << "nobody erased it";
  }
}

TEST_F(PaintContexts, UnknownWindowsAndContextsFail) {
  PAINTSTRUCT paint{};
  const auto bogus = static_cast<HWND>(0x0BADu);
  EXPECT_EQ(BeginPaint(bogus, &paint), HDC{});
  EXPECT_EQ(GetDC(bogus), HDC{});
  EXPECT_FALSE(EndPaint(window_, &paint));
  const HDC dc = GetDC(window_);
  EXPECT_EQ(ReleaseDC(HWND{}, dc), 0) << "released by another window";
  EXPECT_FALSE(DeleteDC(dc)) << "a window's context is released, not deleted";
  // The release succeeds only because the two refused calls before it left the context alive; a
  // second release finds nothing.
  EXPECT_EQ(ReleaseDC(window_, dc), 1);
  EXPECT_EQ(ReleaseDC(window_, dc), 0);
}

}  // namespace
