// Reading the display off the composed screen, and what it should show.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/drawing/surface.h"
#include "platform/types.h"

namespace harness {

// The pixels of a screen area, from the composed screen.
host::Surface ScreenArea(const RECT& area);
// The screen's column x, rows 0 to height - 1.
std::vector<std::uint32_t> ScreenColumn(int x, int height);

struct DisplayLines {
  std::u16string upper;
  std::u16string lower;
  bool bold = false;
  // The lines' font widths (lfWidth): 0 for the face's own proportions.
  LONG upperWidth = 0;
  LONG lowerWidth = 0;
  // The text's colour, and whether each stroke has a dark edge, scale
  // pixels below and to its right (the data plan's warning colours).
  COLORREF colour = RGB(255, 255, 255);
  bool edged = false;
};

// The display drawn independently: the background column repeated across,
// the lower line centred at the bottom and the upper line centred at the
// top, in their colour (white unless they say otherwise), in the system
// font at 13 × scale pixels.
host::Surface ExpectedDisplay(const std::vector<std::uint32_t>& backgroundColumn, int scale,
                              const DisplayLines& lines);

// Reading the display back off a picture of it: the lines' font widths at
// which the display drawn independently is exactly `seen` (both -1 when
// there are none), searched from the face's own width (0) to 13 × scale.
struct FontWidths {
  LONG upper = -1;
  LONG lower = -1;
};
FontWidths ReadFontWidths(const host::Surface& seen,
                          const std::vector<std::uint32_t>& backgroundColumn, int scale,
                          const DisplayLines& lines);
// How clearly each digit of one line reads in `seen`, drawn as `lines` says
// (with its widths): the fewest pixels that change markedly when any one
// digit of the line is drawn as another.
int FewestChangedByADigit(const host::Surface& seen,
                          const std::vector<std::uint32_t>& backgroundColumn, int scale,
                          const DisplayLines& lines, bool upper);
// Where each character of a line lies on the display, as the display's
// centred text places it in a font of that width: its advance, from the
// left edge of the display, [left, right).
struct CharacterCell {
  int left = 0;
  int right = 0;
};
std::vector<CharacterCell> CharacterCells(int scale, bool bold, const std::u16string& text,
                                          LONG fontWidth);
// The pixels that differ markedly between two pictures of one size, inside
// the columns [left, right) and outside them.
struct MarkedChanges {
  int inside = 0;
  int outside = 0;
};
MarkedChanges MarkedChangesAround(const host::Surface& a, const host::Surface& b, int left,
                                  int right);
// The width of the ink of a line drawn alone with room to spare.
int InkWidthAlone(int scale, bool bold, const std::u16string& text, LONG fontWidth);

// How well the strokes of a text in `colour` stand out: for each pixel of
// exactly that colour with others near it, the best contrast ratio (as
// WCAG reckons it, 1 to 21) with the pixels up to 2 × scale away, past the
// antialiased fringe and across a stroke; the least of these. 0 when no
// pixel has the colour.
double WeakestStrokeContrast(const host::Surface& picture, COLORREF colour, int scale);

// Pixels that differ from the background of their row.
int InkPixels(const host::Surface& picture, const std::vector<std::uint32_t>& backgroundColumn);

}  // namespace harness
