// The single-line edit box that takes typing (neither ES_MULTILINE nor
// ES_READONLY): its caret, which stands between two units of the text, and
// what typing, the keys and the stylus do at it. The text is the window's
// own, kept by the default procedure.
#pragma once

#include <cstddef>
#include <string>

#include "platform/gdi.h"
#include "platform/windows.h"

namespace host::controls {

struct EditField {
  std::size_t caret = 0;  // the units of the text before it
  std::size_t limit = 0;  // the most units typing may make (EM_LIMITTEXT); 0: no limit
};

bool TakesTyping(HWND edit);

// WM_CHAR: the unit goes in at the caret (with ES_NUMBER a digit only,
// and not beyond the limit); Backspace takes the unit before it away.
// Answers whether the text changed.
bool TypeAtCaret(HWND edit, EditField& field, char16_t unit);
// WM_KEYDOWN: Left, Right, Home and End move the caret; Delete takes the
// unit after it away. Answers whether the text changed.
bool EditKey(HWND edit, EditField& field, WPARAM key);

// Where the text's line begins in `area` as the alignment of the style
// places it, and where the caret stands then.
int LineOrigin(HWND edit, HFONT font, const RECT& area);
int CaretX(HWND edit, const EditField& field, HFONT font, const RECT& area);
// The caret that a tap at `x` puts nearest to it.
std::size_t CaretNearest(HWND edit, HFONT font, const RECT& area, int x);

}  // namespace host::controls
