// Drawing the device's plain controls with the platform's own GDI calls:
// black outlines on white, grey button faces, the blue selection.
#pragma once

#include <string>

#include "host/drawing/screen.h"
#include "platform/gdi.h"

namespace host::controls {

RECT Inset(const RECT& rect, int by);
void Fill(HDC dc, const RECT& rect, COLORREF colour);
// An outline `width` pixels thick along the inside of the rectangle.
void Frame(HDC dc, const RECT& rect, COLORREF colour, int width = 1);
// The focus mark: a dotted outline along the inside of the rectangle.
void DottedFrame(HDC dc, const RECT& rect, COLORREF colour);
// A solid triangle centred in the box, its point down or up.
void Arrow(HDC dc, const RECT& box, bool pointsDown, COLORREF colour);
// The text in the font, in the colour, transparent over what is there.
void Label(HDC dc, HFONT font, const std::u16string& text, RECT rect, UINT format, COLORREF colour);
// The height of one line of text in the font, and the width of a line.
int LineHeight(HFONT font);
int TextWidth(HFONT font, const std::u16string& text);
// The caret of a field that takes typing: a bar as high as a line of the
// font at `x`, kept inside the area, centred in it from top to bottom.
void PaintCaret(HDC dc, HFONT font, int x, const RECT& area);

// The font a control draws with: its parent's (for a list that drops down,
// its owner's), the system font when the parent has none.
HFONT FontOfControl(HWND control);
// The window's text (its title) as the default procedure keeps it.
std::u16string TextOf(HWND window);

}  // namespace host::controls
