// The vertical scroll bar of the device's lists and edit boxes: an arrow at
// each end and a thumb in the track between them, over lines of text.
#pragma once

#include "platform/gdi.h"
#include "platform/windows.h"

namespace host::controls {

// `total` lines, of which `page` show, from the line `first` on.
struct ScrollLines {
  int total = 0;
  int page = 1;
  int first = 0;

  int LastFirst() const { return total > page ? total - page : 0; }
  bool CanScroll() const { return total > page; }
};

struct ScrollBar {
  RECT area{};
  RECT up{};
  RECT down{};
  RECT track{};
  RECT thumb{};  // empty when nothing can be scrolled
};

// Between a press on the thumb and the lift: where on the thumb it was.
struct ScrollDrag {
  bool active = false;
  int grip = 0;
};

// The bar's width at the screen's scale.
int ScrollBarWidth();
ScrollBar LayOutScrollBar(const RECT& area, const ScrollLines& lines);
void PaintScrollBar(HDC dc, const ScrollBar& bar, const ScrollLines& lines);
// The first line after a stylus message on the bar: a press on an arrow
// moves a line, a press in the track beside the thumb a page, a press on the
// thumb grips it and the stylus drags it until it is lifted.
int FollowStylus(const ScrollBar& bar, const ScrollLines& lines, UINT message, POINT point,
                 ScrollDrag* drag);
// The first line `by` lines further on, kept within what can be shown.
int ScrolledBy(const ScrollLines& lines, int by);

}  // namespace host::controls
