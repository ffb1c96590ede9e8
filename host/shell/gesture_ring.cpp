/*
 * Shows a ring of dots over a held press and works out when each dot is due. The constructor
 * copies the screen under the ring, creates the window and files the copy under its handle;
 * RingProcedure paints from that entry, and ShowDots changes its count and asks for a repaint. The
 * destructor removes the window and then the copy. RingDotsAt and NextRingChangeMs depend on the
 * held time alone, and the modal wait in SHRecognizeGesture uses them to choose the count and its
 * next wake-up.
 */
#include "host/shell/gesture_ring.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>

#include "host/drawing/round_shapes.h"
#include "host/drawing/screen.h"
#include "host/windowing/device_windows.h"
#include "host/windowing/input.h"
#include "platform/gdi.h"
#include "platform/windows.h"

namespace host {
namespace {

using input::kHoldMs;

constexpr char16_t kRingClass[] = u"GestureRing";
constexpr COLORREF kRingColor = RGB(0xE0, 0x20, 0x20);
constexpr int kRingRadius = 12;  // from the point to a dot's centre, at scale 1
constexpr int kDotRadius = 2;

// What a ring window shows: the screen that was under it, and its dots.
struct RingPicture {
  HDC background{};
  HBITMAP backgroundBitmap{};
  // The bitmap the memory DC came with, kept so that DropPicture can select it back.
  HBITMAP previousBitmap{};
  int size = 0;
  int dots = 0;
};

// Keyed by window because RingProcedure is given only a handle. Each entry owns its DC and bitmap
// until DropPicture frees them.
std::map<HWND, RingPicture>& Pictures() {
  static std::map<HWND, RingPicture> pictures;
  return pictures;
}

// From the centre to the window's edge, with one unit to spare beyond the dots: 12 + 2 + 1 = 15
// pixels at scale 1.
int Reach() { return (kRingRadius + kDotRadius + 1) * ScreenScale(); }

void FillDot(HDC dc, int centerX, int centerY, int radius, HBRUSH brush) {
  for (int dy = -radius; dy <= radius; ++dy) {
    const int half = CircleRowHalfWidth(radius, dy);
    // FillRect leaves out the right and bottom edges, hence the + 1: a half width of 2 fills five
    // pixels, centre included.
    const RECT row{centerX - half, centerY + dy, centerX + half + 1, centerY + dy + 1};
    FillRect(dc, &row, brush);
  }
}

// The dots start at the top and go round clockwise, an eighth of a turn
// apart: each one's direction from the centre, across and down.
static_assert(kRingDots == 8, "the ring's directions are eighths of a turn");
constexpr std::array<std::array<int, 2>, kRingDots> kDotDirections{
    {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};

void PaintDots(HDC dc, const RingPicture& picture) {
  const HBRUSH brush = CreateSolidBrush(kRingColor);
  const int scale = ScreenScale(), center = picture.size / 2, reach = kRingRadius * scale;
  // A diagonal dot lies reach / sqrt(2) = sqrt(2 reach²) / 2 across and
  // down, to the nearest pixel.
  const int diagonal = RoundedHalfSquareRoot(2 * static_cast<std::uint64_t>(reach * reach));
  for (int index = 0; index < picture.dots; ++index) {
    const auto [across, down] = kDotDirections[static_cast<std::size_t>(index)];
    const int length = across != 0 && down != 0 ? diagonal : reach;
    FillDot(dc, center + across * length, center + down * length, kDotRadius * scale, brush);
  }
  DeleteObject(brush);
}

LRESULT RingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto found = Pictures().find(window);
  if (message != WM_PAINT || found == Pictures().end()) {
    return DefWindowProcW(window, message, wParam, lParam);
  }
  PAINTSTRUCT paint{};
  const HDC dc = BeginPaint(window, &paint);
  const RingPicture& picture = found->second;
  // Restoring the whole background covers the dots painted before, which is why the repaint
  // requests need no erasing.
  BitBlt(dc, 0, 0, picture.size, picture.size, picture.background, 0, 0, SRCCOPY);
  PaintDots(dc, picture);
  EndPaint(window, &paint);
  return 0;
}

// The screen under the ring, taken before the ring covers it.
RingPicture TakeBackground(int left, int top, int size) {
  RingPicture picture;
  picture.size = size;
  const HDC screen = GetDC(HWND{});
  picture.background = CreateCompatibleDC(screen);
  // The bitmap is made to match the screen DC, because a new memory DC holds a monochrome bitmap
  // and would give a copy without colours.
  picture.backgroundBitmap = CreateCompatibleBitmap(screen, size, size);
  picture.previousBitmap = SelectObject(picture.background, picture.backgroundBitmap);
  BitBlt(picture.background, 0, 0, size, size, screen, left, top, SRCCOPY);
  ReleaseDC(HWND{}, screen);
  return picture;
}

void DropPicture(HWND window) {
  const auto found = Pictures().find(window);
  if (found == Pictures().end()) return;
  RingPicture& picture = found->second;
  // The bitmap has to leave the DC before it can be deleted, and the map entry goes last because
  // `picture` refers into it.
  SelectObject(picture.background, picture.previousBitmap);
  DeleteDC(picture.background);
  DeleteObject(picture.backgroundBitmap);
  Pictures().erase(found);
}

}  // namespace

// Counts whole eighths of the hold time, from 0 for a negative time up to kRingDots, however long
// the press lasts.
int RingDotsAt(std::int64_t heldMs) {
  const std::int64_t held = std::max<std::int64_t>(0, heldMs);
  return static_cast<int>(std::min<std::int64_t>(kRingDots, held * kRingDots / kHoldMs));
}

// The first moment at which one dot more shows.
std::int64_t NextRingChangeMs(std::int64_t heldMs) {
  const int dots = RingDotsAt(heldMs);
  if (dots >= kRingDots) return kHoldMs;
  // Rounded up, so that the wait does not end just before the dot is due. If kHoldMs were 500, the
  // first dot would come at 507 / 8 = 63 ms; at 62 ms RingDotsAt still gives 0.
  return ((dots + 1) * kHoldMs + kRingDots - 1) / kRingDots;
}

GestureRing::GestureRing(POINT center) {
  RegisterDeviceClass(kRingClass, RingProcedure);
  // The odd size gives the ring a true middle pixel: a reach of 15 makes 31 pixels, with the press
  // at offset 15.
  const int reach = Reach(), size = 2 * reach + 1;
  const int left = center.x - reach, top = center.y - reach;
  const RingPicture picture = TakeBackground(left, top, size);
  // WS_DISABLED keeps the ring from taking stylus input. The window starts hidden, so its picture
  // is in the map before it is shown and has to paint.
  window_ = CreateWindowExW(WS_EX_TOPMOST, kRingClass, u"", WS_POPUP | WS_DISABLED, left, top, size,
                            size, HWND{}, HMENU{}, kHostInstance, nullptr);
  Pictures()[window_] = picture;
  SetWindowPos(window_, HWND_TOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

GestureRing::~GestureRing() {
  // The window goes first, so its picture outlasts any painting.
  DestroyWindow(window_);
  DropPicture(window_);
}

void GestureRing::ShowDots(int dots) {
  const auto found = Pictures().find(window_);
  // The modal wait may pass the same count repeatedly; only a change costs a repaint. PaintDots
  // indexes the directions by this count, so it must not exceed kRingDots.
  if (found == Pictures().end() || found->second.dots == dots) return;
  found->second.dots = dots;
  InvalidateRect(window_, nullptr, FALSE);
}

}  // namespace host
