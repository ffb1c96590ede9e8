// The body of a notification as the shell renders it: paragraphs of inline
// pieces, read from the HTML by libxml2's HTML parser, which recovers from
// what the device's renderer tolerated (a stray </p>, unquoted attributes)
// and from much worse.
//
// What is rendered: text (runs of white space are one breakable space;
// &nbsp; is a space that does not break), <b> and <strong> in bold, <br>,
// the blocks <p>, <div> and <center> with align=center, and
// <input type=button name=… value=…> as a button. The contents of <head>,
// <script> and <style> are not shown; any other element shows its contents.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace host::html {

enum class PieceKind {
  Text,    // characters with no break between them
  Space,   // where a line may break; it shows as a space within a line
  Break,   // <br>
  Button,  // an <input type=button>
};

struct Piece {
  PieceKind kind = PieceKind::Text;
  std::u32string text;  // Text: the characters; Button: the label
  bool bold = false;    // Text and Space
  std::u16string name;  // Button: its name, such as "cmd:10"
};

struct Paragraph {
  bool centered = false;
  std::vector<Piece> pieces;
};

// What could be read of the HTML: never fails, and a body with nothing to
// show has no paragraphs. No paragraph is empty, none starts with a Space
// and no two Spaces follow each other.
std::vector<Paragraph> ParseBody(std::u16string_view html);

}  // namespace host::html
