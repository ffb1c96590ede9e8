// The device screen: the windows' backing surfaces composed over the Today
// screen's backdrop into a kept surface, and the areas that changed since
// they were last composed and since they were last taken.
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

// Areas that never overlap: a new one swallows every one it touches, so
// the list stays short.
class Damage {
 public:
  void Add(const RECT& area) {
    RECT merged = area;
    for (bool grew = true; grew;) {
      grew = false;
      for (auto it = areas_.begin(); it != areas_.end(); ++it) {
        if (!Touch(*it, merged)) continue;
        merged = UnionRects(merged, *it);
        areas_.erase(it);
        grew = true;
        break;
      }
    }
    areas_.push_back(merged);
  }
  void Clear() { areas_.clear(); }
  const std::vector<RECT>& Areas() const { return areas_; }
  void SwapInto(std::vector<RECT>* taken) {
    taken->clear();
    taken->swap(areas_);
  }

 private:
  static bool Touch(const RECT& a, const RECT& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
  }

  std::vector<RECT> areas_;
};

Damage notComposed;
Damage notTaken;
Surface composed;

// The part of `area` (screen pixels) that the surface at (left, top) covers.
void Place(Surface& screen, const Surface& surface, int left, int top, const RECT& area) {
  const RECT shown = IntersectRects(area, RectAt(left, top, surface.width, surface.height));
  if (IsEmptyRect(shown)) return;
  const auto width = static_cast<std::size_t>(shown.right - shown.left);
  for (int y = shown.top; y < shown.bottom; ++y) {
    const auto row = surface.pixels.begin() + static_cast<std::ptrdiff_t>(y - top) * surface.width;
    std::copy_n(row + (shown.left - left), width, &screen.At(shown.left, y));
  }
}

void ComposeArea(const RECT& area) {
  for (int y = area.top; y < area.bottom; ++y) {
    std::fill_n(&composed.At(area.left, y), area.right - area.left, kBackdrop);
  }
  static std::vector<HWND> windows;
  ListVisibleTopLevelWindows(&windows);
  for (HWND window : windows) {
    int x = 0, y = 0;
    if (const Surface* surface = TopLevelSurface(window, &x, &y)) {
      Place(composed, *surface, x, y, area);
    }
  }
}

}  // namespace

// A new screen is composed whole; what the last one left to compose may
// lie beyond it.
void SetScreenSize(int width, int height) {
  screenWidth = width;
  screenHeight = height;
  notComposed.Clear();
  notTaken.Clear();
  DamageScreen(RECT{0, 0, width, height});
}

int ScreenWidth() { return screenWidth; }
int ScreenHeight() { return screenHeight; }
int ScreenScale() { return screenWidth > 320 ? 2 : 1; }

const Surface& ComposeScreen() {
  PaintWhatTheScreenWaitsFor();
  if (composed.width != screenWidth || composed.height != screenHeight) {
    composed.Resize(screenWidth, screenHeight, kBackdrop);
    notComposed.Clear();
    notComposed.Add(RECT{0, 0, screenWidth, screenHeight});
  }
  for (const RECT& area : notComposed.Areas()) ComposeArea(area);
  notComposed.Clear();
  return composed;
}

void DamageScreen(const RECT& area) {
  const RECT onScreen = IntersectRects(area, RECT{0, 0, screenWidth, screenHeight});
  if (IsEmptyRect(onScreen)) return;
  notComposed.Add(onScreen);
  notTaken.Add(onScreen);
}

void TakeScreenDamage(std::vector<RECT>* taken) { notTaken.SwapInto(taken); }

}  // namespace host
