/*
 * Works out a bubble's rectangles from its HTML and the screen's size. The title bar comes first,
 * the icon and title are placed inside it, and the body starts below it. The outer bounds come
 * last, since their height depends on the body once it is laid out. The frame stays one pixel wide
 * at any scale, while the other sizes are multiplied by it.
 */
#include "host/shell/bubble_layout.h"

#include <algorithm>

#include "host/drawing/screen.h"
#include "host/shell/shell_records.h"

namespace host {
namespace {

// At scale 1.
constexpr int kFrame = 1;
constexpr int kTitleBarHeight = 20;
constexpr int kIconSize = 16;
constexpr int kPadding = 4;

}  // namespace

BubbleLayout LayOutBubble(const std::u16string& html) {
  const int scale = ScreenScale(), padding = kPadding * scale;
  const int width = ScreenWidth(), top = TaskbarHeight();
  BubbleLayout layout;
  layout.titleBar = RECT{kFrame, kFrame, width - kFrame, kFrame + kTitleBarHeight * scale};
  // Centres the icon in the bar: at scale 2 it stands (20 - 16) * 2 / 2 = 4 pixels below the bar's
  // top.
  const int iconTop = layout.titleBar.top + (kTitleBarHeight - kIconSize) * scale / 2;
  layout.icon = RECT{kFrame + padding, iconTop, kFrame + padding + kIconSize * scale,
                     iconTop + kIconSize * scale};
  layout.title = RECT{layout.icon.right + padding, layout.titleBar.top,
                      layout.titleBar.right - padding, layout.titleBar.bottom};
  layout.bodyOrigin = POINT{kFrame + padding, layout.titleBar.bottom + padding};

  const int tallest = std::max(0, ScreenHeight() - top);
  // The origin already counts the top frame, the title bar and the upper padding, so the lower
  // padding and frame are left to take off. Negative on a screen too low for them.
  const int bodyRoom = tallest - layout.bodyOrigin.y - padding - kFrame;
  layout.body = html::LayOutBody(html::ParseBody(html), width - 2 * (kFrame + padding), bodyRoom);
  const int height = std::min(tallest, layout.bodyOrigin.y + layout.body.height + padding + kFrame);
  layout.bounds = RECT{0, top, width, top + height};
  return layout;
}

RECT InClientArea(const BubbleLayout& layout, const RECT& bodyBox) {
  const POINT origin = layout.bodyOrigin;
  return RECT{bodyBox.left + origin.x, bodyBox.top + origin.y, bodyBox.right + origin.x,
              bodyBox.bottom + origin.y};
}

}  // namespace host
