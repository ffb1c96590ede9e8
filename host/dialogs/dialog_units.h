// Dialog units: the template's measures, in quarters of the base unit's
// width and eighths of its height.
#pragma once

#include "host/resources/dialog_template.h"
#include "platform/gdi.h"

namespace host::dialogs {

struct BaseUnits {
  int x = 0;
  int y = 0;
};

// The device's 8-point dialog font has a 6 by 13 pixel base unit at 96 dpi
// (the cell is 13 pixels high), so the 156 units of a full-width dialog are
// 234 pixels of a 240-pixel screen; other point sizes are in proportion, and
// a screen at scale 2 doubles them. Without a font, the 8-point one.
BaseUnits BaseUnitsOf(const DialogTemplate& dialog);
// The template's face at the cell height of its base unit.
LOGFONTW FontOf(const DialogTemplate& dialog);
// A rectangle given in dialog units, in pixels.
RECT ToPixels(const BaseUnits& units, int x, int y, int width, int height);

}  // namespace host::dialogs
