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
// fits as it is.
LONG CondensedFontWidth(HDC dc, LPCWSTR text, const RECT& client);

// Whether the digits of the display font of that width are still legible:
// kNarrowestDigitWidth × scale pixels wide or more. Narrower, a digit has
// too few columns for its ink and a space, and the strokes of neighbouring
// digits run together into a blur.
inline constexpr int kNarrowestDigitWidth = 5;
bool DigitsLegibleAt(HDC dc, LONG width);
