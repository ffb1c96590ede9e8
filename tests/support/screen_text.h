// Finding a line of text on the composed screen, or in another picture of
// it: the text drawn anew in a font, in a colour over a plain background,
// looked for at every place of an area of the screen.
#pragma once

#include <optional>
#include <string>

#include "host/drawing/surface.h"
#include "platform/types.h"

namespace harness {

// The line drawn alone at the top-left of a picture as large as the text
// measures, `colour` over `background`.
host::Surface DrawnLine(const std::u16string& text, HFONT font, COLORREF colour,
                        COLORREF background);
// The top-left corner of the first place in `picture` that shows exactly
// the line so drawn; none when no place does.
std::optional<POINT> FindLineIn(const host::Surface& picture, const std::u16string& text,
                                HFONT font, COLORREF colour = RGB(0, 0, 0),
                                COLORREF background = RGB(255, 255, 255));
// The top-left corner of the first place in `area` of the composed screen
// that shows exactly the line so drawn; none when no place does.
std::optional<POINT> FindLineOnScreen(const RECT& area, const std::u16string& text, HFONT font,
                                      COLORREF colour = RGB(0, 0, 0),
                                      COLORREF background = RGB(255, 255, 255));

}  // namespace harness
