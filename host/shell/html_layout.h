// Laying a notification's body out in lines: the pieces of each paragraph
// placed left to right, wrapped at Spaces to the width, a word wider than a
// line broken where it must be; a line as tall as its tallest piece, and
// centred for a centred paragraph.
#pragma once

#include <string>
#include <vector>

#include "host/shell/html_body.h"
#include "platform/gdi.h"

namespace host::html {

struct PlacedText {
  RECT box{};  // the text's cell, in the body's coordinates
  std::u32string text;
  bool bold = false;
};

struct PlacedButton {
  RECT box{};  // the whole button, frame included
  std::u32string label;
  std::u16string name;
};

struct BodyLayout {
  std::vector<PlacedText> texts;  // in reading order
  std::vector<PlacedButton> buttons;
  int height = 0;  // of all the lines laid out
};

// The body's text: the system face at its height, bold or regular.
LOGFONTW BodyFont(bool bold);

// Only the lines that end within `maxHeight` are kept.
BodyLayout LayOutBody(const std::vector<Paragraph>& paragraphs, int width, int maxHeight);

}  // namespace host::html
