// Windows and drawing at any coordinates a caller can pass: positions and
// sizes at the ends of int never overflow; a window keeps the size the host
// can hold at the nearest position it keeps, and the screen, its damage and
// a screenshot show what lies on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "host/drawing/screen.h"
#include "host/drawing/screenshot.h"
#include "host/host.h"
#include "host/system/coordinates.h"
#include "platform/gdi.h"
#include "platform/resources.h"
#include "platform/windows.h"
#include "tests/support/case_names.h"
#include "tests/support/scripted_host.h"
#include "wenlox_resources.h"

namespace {

// Puts windows and drawing calls at the two ends of int and compares the result with tables of
// expected rectangles and colours. One table of placements drives three tests, which create a
// window there, move one there and nest a child there. A table of drawing calls drives a fourth
// test over a single 40x30 window. PaintAndShow is the shared path from a painted window to the
// composed screen, and the tests read their pixels from the surface it returns or from a new
// composition. The last tests fill the memory for bitmaps and for window surfaces up to its limit.
constexpr HINSTANCE kInstance = static_cast<HINSTANCE>(0x00C0FFEEu);
constexpr char16_t kPlainClass[] = u"Plain";
constexpr COLORREF kRed = RGB(220, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
// The expected rectangles are built from the host's own constants, so the table follows when the
// limits change.
constexpr int kLimit = host::kCoordinateLimit;
constexpr int kSide = host::kLargestSide;
// The width of this rectangle, INT_MAX - INT_MIN, is 4294967295 and does not fit in an int, so
// code that subtracts its edges must use a wider type or clip first.
const RECT kEveryInt{INT_MIN, INT_MIN, INT_MAX, INT_MAX};

// The surface keeps red in bits 16 to 23 and blue in the low byte, while a COLORREF has red in the
// low byte. A pixel of 0x00DC0000 therefore becomes RGB(220, 0, 0), and the casts to BYTE drop
// whatever lies above each channel.
COLORREF ScreenPixel(const host::Surface& screen, int x, int y) {
  const std::uint32_t pixel = screen.At(x, y);
  return RGB(static_cast<BYTE>(pixel >> 16), static_cast<BYTE>(pixel >> 8),
             static_cast<BYTE>(pixel));
}

// The brush lives for one fill only, so repeated calls leave no drawing objects behind.
void Fill(HDC dc, const RECT& rect, COLORREF color) {
  const HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

// A scripted device in a home of its own, with a window class that paints
// nothing itself.
class ExtremeRectangles : public harness::ScriptedHost {
 protected:
  void SetUp() override {
    ScriptedHost::SetUp();
    WNDCLASSW plainClass{};
    plainClass.lpfnWndProc = DefWindowProcW;
    plainClass.hInstance = kInstance;
    plainClass.lpszClassName = kPlainClass;
    // A fatal failure in SetUp keeps the test body from running, which matters because each window
    // here is made from this class.
    ASSERT_NE(RegisterClassW(&plainClass), 0);
  }

  // Takes a position and a size, not two corners. A null handle comes back when the host refuses
  // the window, and callers that depend on it check for that.
  static HWND Window(int x, int y, int width, int height, DWORD style = WS_POPUP | WS_VISIBLE,
                     HWND parent = HWND{}) {
    return CreateWindowExW(0, kPlainClass, u"", style, x, y, width, height, parent, HMENU{},
                           kInstance, nullptr);
  }

  // Paints the whole window, shows the screen and takes a screenshot.
  static host::Surface PaintAndShow(HWND window, COLORREF color) {
    const HDC dc = GetDC(window);
    // The fill reaches far past the window on each side and relies on the drawing code to clip it
    // to the window's surface.
    Fill(dc, kEveryInt, color);
    ReleaseDC(window, dc);
    // The class has no background brush, so the erase asked for with TRUE does not paint over the
    // colour just drawn.
    InvalidateRect(window, &kEveryInt, TRUE);
    UpdateWindow(window);
    std::vector<RECT> damage;
    // The list is thrown away: the call is made so that the damage is worked out for a window at
    // these coordinates.
    host::TakeScreenDamage(&damage);
    // An EXPECT and not an ASSERT, because this function returns a value and the screen must still
    // be composed after a failure.
    EXPECT_TRUE(host::WriteScreenshot());
    return host::ComposeScreen();
  }
};

struct Placement {
  const char* name;
  int x, y, width, height;
  RECT kept;             // what GetWindowRect answers
  bool coversTheCentre;  // of the 240x320 screen

  // GoogleTest finds this friend by the type of its argument and prints the row's name in a
  // failure instead of the raw bytes.
  friend void PrintTo(const Placement& row, std::ostream* out) { *out << row.name; }
};

// A position beyond the limit is pulled back while the size stays: 30x26 at INT_MAX ends exactly
// at kLimit, so its left edge is kLimit - 30. A size beyond kSide is cut to kSide, and a negative
// size becomes zero, which leaves {10, 10, 10, 10}. The largest window from the smallest int
// misses the centre only as long as kSide is not more than 160 above kLimit.
const Placement kPlacements[] = {
    {"at the smallest int", INT_MIN, 0, 30, 26, {-kLimit, 0, -kLimit + 30, 26}, false},
    {"just after the smallest int",
     INT_MIN + 1,
     INT_MIN + 1,
     30,
     26,
     {-kLimit, -kLimit, -kLimit + 30, -kLimit + 26},
     false},
    {"at the largest int",
     INT_MAX,
     INT_MAX,
     30,
     26,
     {kLimit - 30, kLimit - 26, kLimit, kLimit},
     false},
    {"the largest size", 0, 0, INT_MAX, INT_MAX, {0, 0, kSide, kSide}, true},
    {"the largest size from the smallest int",
     INT_MIN,
     INT_MIN,
     INT_MAX,
     INT_MAX,
     {-kLimit, -kLimit, -kLimit + kSide, -kLimit + kSide},
     false},
    {"the smallest size", 10, 10, INT_MIN, INT_MIN, {10, 10, 10, 10}, false},
};

class WindowPlacement : public ExtremeRectangles,
                        public ::testing::WithParamInterface<Placement> {};

// Compares edge by edge with EXPECT, so a failure names each edge that is off and not just the
// first.
void ExpectRect(const RECT& seen, const RECT& expected) {
  EXPECT_EQ(seen.left, expected.left);
  EXPECT_EQ(seen.top, expected.top);
  EXPECT_EQ(seen.right, expected.right);
  EXPECT_EQ(seen.bottom, expected.bottom);
}

TEST_P(WindowPlacement, CreatedThereTheWindowIsKeptAndShown) {
  const Placement& placement = GetParam();
  const HWND window = Window(placement.x, placement.y, placement.width, placement.height);
  ASSERT_NE(window, HWND{});
  RECT seen{};
  ASSERT_TRUE(GetWindowRect(window, &seen));
  ExpectRect(seen, placement.kept);
  const host::Surface screen = PaintAndShow(window, kRed);
  // Comparing the two booleans catches both mistakes: a window missing from the centre and one
  // that shows there although it lies elsewhere.
  EXPECT_EQ(ScreenPixel(screen, 120, 160) == kRed, placement.coversTheCentre);
}

TEST_P(WindowPlacement, MovedThereTheWindowIsKeptAndShown) {
  const Placement& placement = GetParam();
  const HWND window = Window(100, 100, 20, 20);
  ASSERT_TRUE(SetWindowPos(window, HWND_TOP, placement.x, placement.y, placement.width,
                           placement.height, 0));
  RECT seen{};
  ASSERT_TRUE(GetWindowRect(window, &seen));
  ExpectRect(seen, placement.kept);
  const host::Surface screen = PaintAndShow(window, kRed);
  EXPECT_EQ(ScreenPixel(screen, 120, 160) == kRed, placement.coversTheCentre);
  if (!placement.coversTheCentre) {
    // The point (110, 110) lies inside the old square from 100 to 120. The red is painted after
    // the move, so red here would mean the window is still shown at its old place. The row that
    // covers the centre covers this point too and is left out.
    EXPECT_NE(ScreenPixel(screen, 110, 110), kRed) << "the old place is left";
  }
}

// A child placed there inside a window placed there: their offsets add up.
TEST_P(WindowPlacement, AChildPlacedThereInsideAWindowPlacedThereIsDrawnSafely) {
  const Placement& placement = GetParam();
  const HWND parent = Window(placement.x, placement.y, placement.width, placement.height);
  const HWND child = Window(placement.x, placement.y, placement.width, placement.height,
                            WS_CHILD | WS_VISIBLE, parent);
  ASSERT_NE(child, HWND{});
  RECT seen{};
  ASSERT_TRUE(GetWindowRect(child, &seen));
  // The exact sums are not pinned down, only that the edges have not crossed, as they would if one
  // of them wrapped around.
  EXPECT_LE(seen.left, seen.right);
  EXPECT_LE(seen.top, seen.bottom);
  // The returned screen is not looked at: painting, damage and screenshot have to get through with
  // the added offsets, and PaintAndShow itself expects the screenshot to succeed.
  PaintAndShow(child, kRed);
}

INSTANTIATE_TEST_SUITE_P(Rows, WindowPlacement, ::testing::ValuesIn(kPlacements), tests::RowName{});

// A memory bitmap of the window's size, all red.
struct RedBitmap {
  HDC dc{};
  HBITMAP bitmap{};
  // The bitmap the context held before, kept so that the destructor can put it back.
  HBITMAP stock{};

  explicit RedBitmap(HDC like) {
    dc = CreateCompatibleDC(like);
    bitmap = CreateCompatibleBitmap(dc, 40, 30);
    stock = SelectObject(dc, bitmap);
    Fill(dc, RECT{0, 0, 40, 30}, kRed);
  }
  ~RedBitmap() {
    // A bitmap cannot be deleted while it is selected into a context, so the earlier one goes back
    // first, then the bitmap is deleted, then the context.
    SelectObject(dc, stock);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
};

struct DrawCall {
  const char* name;
  // Receives the window's context first and the red memory context second; calls that need no
  // source ignore the second.
  std::function<void(HDC window, HDC red)> draw;
  bool paintsTheWindow;  // red all over; otherwise it stays white

  friend void PrintTo(const DrawCall& row, std::ostream* out) { *out << row.name; }
};

const DrawCall kDrawCalls[] = {
    {"a fill of every int", [](HDC dc, HDC) { Fill(dc, kEveryInt, kRed); }, true},
    {"a fill at the largest int",
     [](HDC dc, HDC) {
       Fill(dc, RECT{INT_MAX - 1, INT_MAX - 1, INT_MAX, INT_MAX}, kRed);
     },
     false},
    {"a copy from far before the window to far beyond it",
     [](HDC dc, HDC red) {
       // INT_MIN / 2 is -1073741824, and adding INT_MAX gives a right edge of 1073741823, so the
       // copy spans the window. Source and target start at the same offset, so window pixel (0, 0)
       // reads bitmap pixel (0, 0) and all 40x30 pixels turn red.
       BitBlt(dc, INT_MIN / 2, INT_MIN / 2, INT_MAX, INT_MAX, red, INT_MIN / 2, INT_MIN / 2,
              SRCCOPY);
     },
     true},
    {"a copy of every negative int",
     [](HDC dc, HDC red) {
       // INT_MIN + INT_MAX is -1, so the target ends before column 0 and row 0 and the window
       // stays white.
       BitBlt(dc, INT_MIN, INT_MIN, INT_MAX, INT_MAX, red, INT_MIN, INT_MIN, SRCCOPY);
     },
     false},
    {"a copy to the smallest int",
     [](HDC dc, HDC red) { BitBlt(dc, INT_MIN, 0, 40, 30, red, 0, 0, SRCCOPY); }, false},
    {"a copy from beyond the largest int",
     [](HDC dc, HDC red) { BitBlt(dc, 0, 0, 40, 30, red, INT_MAX, INT_MAX, SRCCOPY); }, false},
    {"a copy from the smallest int",
     [](HDC dc, HDC red) { BitBlt(dc, 0, 0, 40, 30, red, INT_MIN, INT_MIN, SRCCOPY); }, false},
    {"a copy from the window to the largest int",
     [](HDC dc, HDC) { BitBlt(dc, INT_MAX, INT_MAX, INT_MAX, INT_MAX, dc, 0, 0, SRCCOPY); }, false},
    {"pixels at the ends of int",
     [](HDC dc, HDC) {
       // A pixel outside the surface is answered with CLR_INVALID, for writing and for reading
       // alike.
       EXPECT_EQ(SetPixel(dc, INT_MAX, INT_MIN, kRed), CLR_INVALID);
       EXPECT_EQ(SetPixel(dc, INT_MIN, INT_MAX, kRed), CLR_INVALID);
       EXPECT_EQ(GetPixel(dc, INT_MIN, INT_MIN), CLR_INVALID);
       EXPECT_EQ(GetPixel(dc, INT_MAX, INT_MAX), CLR_INVALID);
     },
     false},
    {"text in a rectangle of every int",
     [](HDC dc, HDC) {
       // DrawTextW takes a rectangle it may change, so it gets a copy of the constant.
       RECT everywhere = kEveryInt;
       SetTextColor(dc, kRed);
       DrawTextW(dc, u"0.98m", -1, &everywhere, DT_CENTER | DT_BOTTOM);
       // Right-aligned lines end at column INT_MAX, far beyond the window's 40 columns.
       DrawTextW(dc, u"0.98m\r\n12k", -1, &everywhere, DT_RIGHT | DT_VCENTER | DT_WORDBREAK);
     },
     false},
    {"text measured at the largest int",
     [](HDC dc, HDC) {
       RECT corner{INT_MAX - 5, INT_MAX - 5, INT_MAX, INT_MAX};
       // DT_CALCRECT measures without drawing and writes the result into corner. The rectangle
       // starts 5 short of INT_MAX, so wider text would run past the end of int; the two checks
       // below fail if an edge wraps.
       EXPECT_GT(DrawTextW(dc, u"0.98m", -1, &corner, DT_CALCRECT), 0);
       EXPECT_LE(corner.left, corner.right);
       EXPECT_LE(corner.top, corner.bottom);
     },
     false},
    {"text in fonts of the ends of int",
     [](HDC dc, HDC) {
       // A negative height asks for its absolute value. INT_MIN has none that fits in an int,
       // while INT_MIN + 1 turns into INT_MAX, so both sides of that edge are tried.
       for (LONG height : {INT_MIN, INT_MIN + 1, INT_MAX}) {
         LOGFONTW logFont{};
         logFont.lfHeight = height;
         const HFONT font = CreateFontIndirectW(&logFont);
         const HFONT previous = SelectObject(dc, font);
         RECT far{INT_MAX - 10, 0, INT_MAX, 30};
         DrawTextW(dc, u"0.98m", -1, &far, DT_CENTER);
         // The font must leave the context before it is deleted.
         SelectObject(dc, previous);
         DeleteObject(font);
       }
     },
     false},
    {"an icon at the ends of int",
     [](HDC dc, HDC) {
       const HICON icon = LoadIconW(host::LoadModule(kWenloxResources), MAKEINTRESOURCEW(131));
       // Drawing wholly outside the window still counts as success.
       EXPECT_TRUE(DrawIcon(dc, INT_MAX, INT_MAX, icon));
       EXPECT_TRUE(DrawIcon(dc, INT_MIN, INT_MIN, icon));
     },
     false},
};

class DrawingCall : public ExtremeRectangles, public ::testing::WithParamInterface<DrawCall> {};

TEST_P(DrawingCall, DrawsOnlyWhatLiesInsideTheWindow) {
  const HWND window = Window(50, 100, 40, 30);
  // White first, so that a call that paints nothing leaves a known colour to compare with.
  PaintAndShow(window, kWhite);
  const HDC dc = GetDC(window);
  {
    // The inner scope ends the red bitmap and its context before the window's context is released.
    RedBitmap red(dc);
    GetParam().draw(dc, red.dc);
  }
  ReleaseDC(window, dc);
  const host::Surface screen = host::ComposeScreen();
  const COLORREF expected = GetParam().paintsTheWindow ? kRed : kWhite;
  // The window covers 50 to 89 and 100 to 129, so these two points are its first and last pixels;
  // the two after them lie one step outside the same corners.
  EXPECT_EQ(ScreenPixel(screen, 50, 100), expected);
  EXPECT_EQ(ScreenPixel(screen, 89, 129), expected);
  EXPECT_NE(ScreenPixel(screen, 49, 99), kRed) << "nothing outside the window";
  EXPECT_NE(ScreenPixel(screen, 90, 130), kRed) << "nothing outside the window";
}

INSTANTIATE_TEST_SUITE_P(Rows, DrawingCall, ::testing::ValuesIn(kDrawCalls), tests::RowName{});

TEST_F(ExtremeRectangles, ABitmapLargerThanTheHostHoldsIsNotMade) {
  const HDC dc = CreateCompatibleDC(HDC{});
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(CreateCompatibleBitmap(dc, INT_MAX, INT_MAX), HBITMAP{});
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
  // One past kSide is refused even with a height of 1, so the limit holds for a single side and
  // not only for the total memory.
  EXPECT_EQ(CreateCompatibleBitmap(dc, kSide + 1, 1), HBITMAP{});
  const HBITMAP largest = CreateCompatibleBitmap(dc, kSide, 1);
  EXPECT_NE(largest, HBITMAP{});
  DeleteObject(largest);
  // Bitmaps get as much memory as four of the largest screens, and no more
  // (the device's own bitmaps take a little of it).
  std::vector<HBITMAP> made;
  made.reserve(3);
  for (int each = 0; each < 3; ++each) made.push_back(CreateCompatibleBitmap(dc, kSide, kSide));
  EXPECT_EQ(std::count(made.begin(), made.end(), HBITMAP{}), 0);
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(CreateCompatibleBitmap(dc, kSide, kSide), HBITMAP{});
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
  for (HBITMAP bitmap : made) DeleteObject(bitmap);
  // The same request that has just failed succeeds once the three bitmaps are gone.
  const HBITMAP again = CreateCompatibleBitmap(dc, kSide, kSide);
  EXPECT_NE(again, HBITMAP{}) << "deleted bitmaps give their memory back";
  DeleteObject(again);
  DeleteDC(dc);
}

// A window of no width has a surface with no pixels at all: text drawn in
// it, with its background, far to the right touches none of them.
TEST_F(ExtremeRectangles, TextInAWindowOfNoWidthTouchesNothing) {
  const HWND window = Window(50, 100, 0, 30);
  ASSERT_NE(window, HWND{});
  const host::Surface before = host::ComposeScreen();
  const HDC dc = GetDC(window);
  // With an opaque background the text also fills the box behind its letters, which gives a wrong
  // clip more pixels to touch.
  SetBkMode(dc, OPAQUE);
  RECT far{INT_MAX - 10, 0, INT_MAX, 30};
  DrawTextW(dc, u"0.98m", -1, &far, DT_LEFT);
  ReleaseDC(window, dc);
  EXPECT_EQ(host::ComposeScreen().pixels, before.pixels);
}

// The windows' backing surfaces get as much memory as four of the largest
// screens; past it, windows are neither made nor grown, as on a device out
// of memory, and the ones there stay as they were.
TEST_F(ExtremeRectangles, WindowsBeyondTheSurfacesMemoryAreNotMade) {
  for (int largest = 0; largest < 3; ++largest) {
    // The handles are not kept: the windows stay alive, and so does the memory they hold.
    ASSERT_NE(Window(0, 0, kSide, kSide), HWND{}) << largest;
  }
  const HWND small = Window(10, 10, 20, 20);
  ASSERT_NE(small, HWND{}) << "beside the taskbar and three of the largest, a small one fits";
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(Window(0, 0, kSide, kSide), HWND{});
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
  EXPECT_FALSE(SetWindowPos(small, HWND_TOP, 30, 40, kSide, kSide, SWP_NOZORDER));
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
  RECT seen{};
  ASSERT_TRUE(GetWindowRect(small, &seen));
  // The refused call still moves the window to 30, 40 but leaves its size of 20x20, which gives
  // right 50 and bottom 60.
  ExpectRect(seen, RECT{30, 40, 50, 60});
}

}  // namespace
