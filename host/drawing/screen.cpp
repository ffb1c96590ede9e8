// The device screen: the windows' backing surfaces composed over the Today
// screen's backdrop, and the areas that changed since they were last taken.
#include "host/drawing/screen.h"

#include <algorithm>
#include <utility>

#include "host/drawing/window_access.h"

namespace host {
namespace {

constexpr std::uint32_t kBackdrop = 0xDCE6F4;  // the Today screen's light blue-grey

int screenWidth = 240;
int screenHeight = 320;
std::vector<RECT> damage;

bool Touch(const RECT& a, const RECT& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

RECT Union(const RECT& a, const RECT& b) {
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

void Place(Surface& screen, const Surface& surface, int left, int top) {
  const int fromX = std::max(0, -left), toX = std::min(surface.width, screen.width - left);
  if (fromX >= toX) return;
  for (int y = std::max(0, -top); y < surface.height && top + y < screen.height; ++y) {
    const auto row = surface.pixels.begin() + static_cast<std::ptrdiff_t>(y) * surface.width;
    std::copy(row + fromX, row + toX, &screen.At(left + fromX, top + y));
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
  RECT merged{std::max(area.left, LONG{0}), std::max(area.top, LONG{0}),
              std::min(area.right, static_cast<LONG>(screenWidth)),
              std::min(area.bottom, static_cast<LONG>(screenHeight))};
  if (merged.right <= merged.left || merged.bottom <= merged.top) return;
  for (bool grew = true; grew;) {
    grew = false;
    for (auto it = damage.begin(); it != damage.end(); ++it) {
      if (!Touch(*it, merged)) continue;
      merged = Union(merged, *it);
      damage.erase(it);
      grew = true;
      break;
    }
  }
  damage.push_back(merged);
}

std::vector<RECT> TakeScreenDamage() { return std::exchange(damage, {}); }

}  // namespace host
