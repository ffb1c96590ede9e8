// The display's font, and how narrow it is drawn for a line too wide.
#pragma once

#include "platform/types.h"

// The system font at the display's height, bold while a session runs, with
// characters `width` pixels wide on average (0: the face's own width).
HFONT CreateDisplayFont(LONG width);

// A text wider than the display (a figure of 10 MB or more, "13.68m") would
// lose digits at both edges. It is drawn condensed instead: the same face and
// height with narrower characters, the widest that fit, found by measuring
// the text in `dc`, whose font is the display's own. Answers 0 when the text
// fits as it is. Characters narrower than kNarrowestCharacterWidth × scale
// pixels are never asked for: there a digit has two columns of ink and one of
// space, and below it the strokes of neighbouring digits run together; a text
// that does not fit even then is drawn at that width, centred, and loses only
// its edges.
inline constexpr LONG kNarrowestCharacterWidth = 4;
LONG CondensedFontWidth(HDC dc, LPCWSTR text, const RECT& client);
