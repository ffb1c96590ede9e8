// The device screen: the windows' backing surfaces composed over the Today
// screen's backdrop, and the areas that changed since they were last taken.
#include "host/drawing/screen.h"

#include <algorithm>
#include <utility>

#include "host/drawing/window_access.h"
#include "host/system/coordinates.h"

namespace host {
namespace {

constexpr std::uint32_t kBackdrop = 0xDCE6F4;  // the Today screen's light blue-grey

int screenWidth = 240;
int screenHeight = 320;
std::vector<RECT> damage;

bool Touch(const RECT& a, const RECT& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// The part of the surface at (left, top) that lies on the screen.
void Place(Surface& screen, const Surface& surface, int left, int top) {
  const RECT shown = IntersectRects(RectAt(left, top, surface.width, surface.height),
                                    RECT{0, 0, screen.width, screen.height});
  if (IsEmptyRect(shown)) return;
  const int fromX = shown.left - left, toX = shown.right - left;
  for (int y = shown.top; y < shown.bottom; ++y) {
    const auto row = surface.pixels.begin() + static_cast<std::ptrdiff_t>(y - top) * surface.width;
    std::copy(row + fromX, row + toX, &screen.At(shown.left, y));
  }
}

}  // namespace

void SetScreenSize(int width, int height) {
  screenWidth = width;
  screenHeight = height;
  damage.clear();
  DamageScreen(RECT{0, 0, width, height});
}

int ScreenWidth() { return screenWidth; }
int ScreenHeight() { return screenHeight; }
int ScreenScale() { return screenWidth > 320 ? 2 : 1; }

Surface ComposeScreen() {
  Surface screen;
  screen.Resize(screenWidth, screenHeight, kBackdrop);
  for (HWND window : VisibleTopLevelWindows()) {
    int x = 0, y = 0;
    if (const Surface* surface = TopLevelSurface(window, &x, &y)) Place(screen, *surface, x, y);
  }
  return screen;
}

// A new area swallows every area it touches, so the list stays short and
// its rectangles never overlap.
void DamageScreen(const RECT& area) {
  RECT merged = IntersectRects(area, RECT{0, 0, screenWidth, screenHeight});
  if (IsEmptyRect(merged)) return;
  for (bool grew = true; grew;) {
    grew = false;
    for (auto it = damage.begin(); it != damage.end(); ++it) {
      if (!Touch(*it, merged)) continue;
      merged = UnionRects(merged, *it);
      damage.erase(it);
      grew = true;
      break;
    }
  }
  damage.push_back(merged);
}

std::vector<RECT> TakeScreenDamage() { return std::exchange(damage, {}); }

}  // namespace host
