/*
 * Lays out, paints and tracks a vertical scroll bar whose position is the first visible line.
 * LayOutScrollBar turns the line counts into rectangles, which painting and hit testing then
 * share, so the layout must be made anew when the lines change. FollowStylus only returns the line
 * to scroll to; the caller stores it, and keeps the ScrollDrag from one message to the next.
 */
#include "host/controls/scroll_bar.h"

#include <algorithm>

#include "host/controls/control_paint.h"
#include "host/controls/control_state.h"

namespace host::controls {

namespace {

constexpr int kWidth = 11;         // at scale 1
constexpr int kShortestThumb = 6;  // at scale 1

int TrackHeight(const ScrollBar& bar) { return bar.track.bottom - bar.track.top; }
int ThumbHeight(const ScrollBar& bar) { return bar.thumb.bottom - bar.thumb.top; }

int FirstAtThumbTop(const ScrollBar& bar, const ScrollLines& lines, int thumbTop) {
  const int travel = TrackHeight(bar) - ThumbHeight(bar);
  if (travel <= 0) return lines.first;
  const int offset = std::clamp(thumbTop - static_cast<int>(bar.track.top), 0, travel);
  return (offset * lines.LastFirst() + travel / 2) / travel;
}

}  // namespace

int ScrollBarWidth() { return kWidth * ScreenScale(); }

ScrollBar LayOutScrollBar(const RECT& area, const ScrollLines& lines) {
  ScrollBar bar;
  bar.area = area;
  // The arrows are square until the bar is too short, then share its height: 11 wide and 16 high
  // gives two of 8 and no track.
  const int arrow = std::min<int>(area.right - area.left, (area.bottom - area.top) / 2);
  bar.up = RECT{area.left, area.top, area.right, area.top + arrow};
  bar.down = RECT{area.left, area.bottom - arrow, area.right, area.bottom};
  bar.track = RECT{area.left, bar.up.bottom, area.right, bar.down.top};
  // The sums below divide by lines.total and LastFirst(), so a list that cannot scroll leaves here
  // without a thumb being placed.
  if (!lines.CanScroll()) return bar;
  const int trackHeight = TrackHeight(bar);
  // A track of 100 with 10 of 40 lines showing gets a thumb of 25. The minimum keeps it easy to
  // hit in long lists, but never beyond the track.
  const int thumbHeight = std::min(trackHeight, std::max(kShortestThumb * ScreenScale(),
                                                         trackHeight * lines.page / lines.total));
  const int top = bar.track.top + (trackHeight - thumbHeight) * lines.first / lines.LastFirst();
  bar.thumb = RECT{area.left, top, area.right, top + thumbHeight};
  return bar;
}

void PaintScrollBar(HDC dc, const ScrollBar& bar, const ScrollLines& lines) {
  const int scale = ScreenScale();
  const COLORREF ink = GetSysColor(lines.CanScroll() ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
  Fill(dc, bar.area, GetSysColor(COLOR_BTNFACE));
  for (const RECT& arrow : {bar.up, bar.down}) {
    Fill(dc, arrow, GetSysColor(COLOR_WINDOW));
    Frame(dc, arrow, GetSysColor(COLOR_BTNSHADOW), scale);
  }
  Arrow(dc, Inset(bar.up, 2 * scale), false, ink);
  Arrow(dc, Inset(bar.down, 2 * scale), true, ink);
  if (bar.thumb.bottom <= bar.thumb.top) return;
  Fill(dc, bar.thumb, GetSysColor(COLOR_WINDOW));
  Frame(dc, bar.thumb, GetSysColor(COLOR_WINDOWTEXT), scale);
}

int ScrolledBy(const ScrollLines& lines, int by) {
  return std::clamp(lines.first + by, 0, lines.LastFirst());
}

int FollowStylus(const ScrollBar& bar, const ScrollLines& lines, UINT message, POINT point,
                 ScrollDrag* drag) {
  if (message == WM_LBUTTONUP) {
    drag->active = false;
    return lines.first;
  }
  if (message == WM_MOUSEMOVE) {
    // Subtracting the grip keeps the thumb from jumping under the stylus: gripped 4 below its top
    // and dragged to 50, its top goes to 46. Only the height counts, so the stylus may stray
    // sideways.
    return drag->active ? FirstAtThumbTop(bar, lines, point.y - drag->grip) : lines.first;
  }
  if (message != WM_LBUTTONDOWN || !lines.CanScroll()) return lines.first;
  if (Contains(bar.up, point)) return ScrolledBy(lines, -1);
  if (Contains(bar.down, point)) return ScrolledBy(lines, 1);
  if (Contains(bar.thumb, point)) {
    *drag = ScrollDrag{true, static_cast<int>(point.y - bar.thumb.top)};
    return lines.first;
  }
  if (!Contains(bar.track, point)) return lines.first;
  return ScrolledBy(lines, point.y < bar.thumb.top ? -lines.page : lines.page);
}

}  // namespace host::controls
