// Where the display may stand in the taskbar. The settings dialog's
// position slider spans this range, and a stored position is brought into
// it when the settings are loaded, so that a registry written on a larger
// screen puts the display neither half off this one nor where the slider
// cannot reach it.
#pragma once

#include "platform/types.h"

struct PositionRange {
  INT minimum;
  INT maximum;
};

// The slider's extent on the screen less its margins at each end, and no
// further right than keeps the whole display on the screen.
PositionRange PositionRangeOf(const RECT& slider);
// The same for the slider as the dialog lays it out, known before it opens.
PositionRange TaskbarPositionRange();
// A position outside the range goes to its nearer end.
INT PositionWithin(INT position, const PositionRange& range);
