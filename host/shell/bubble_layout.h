// Where a notification bubble's parts stand: a box under the taskbar across
// the screen, the title bar with the icon and the title, and the body laid
// out below it; as tall as its content, at most down to the screen's bottom.
#pragma once

#include <string>

#include "host/shell/html_layout.h"
#include "platform/types.h"

namespace host {

struct BubbleLayout {
  RECT bounds{};    // on the screen
  RECT titleBar{};  // the rest in the bubble's client coordinates
  RECT icon{};
  RECT title{};
  POINT bodyOrigin{};  // the body's (0, 0)
  html::BodyLayout body;
};

BubbleLayout LayOutBubble(const std::u16string& html);

// A box of the body (a text's, a button's) in the bubble's client area.
RECT InClientArea(const BubbleLayout& layout, const RECT& bodyBox);

}  // namespace host
