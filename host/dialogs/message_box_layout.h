// The look of a message box: where its parts go and how they are drawn.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/windows.h"

namespace host::message_box {

struct Button {
  int id = 0;  // IDOK, IDYES, IDNO
  std::u16string label;
  RECT rect{};  // client coordinates
};

struct Layout {
  RECT bounds{};  // on the screen
  RECT captionBar{};
  RECT icon{};  // empty without the warning icon
  RECT text{};
  std::vector<Button> buttons;
};

// A box centred on the screen, as wide as it comfortably can be and as
// tall as its text needs.
Layout LayOut(const std::u16string& text, UINT type);
void Paint(HDC dc, const Layout& layout, const std::u16string& caption, const std::u16string& text);

}  // namespace host::message_box
