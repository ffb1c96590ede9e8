/*
 * Converts a template's font size and measures into pixels. BaseUnitsOf is the common root: FontOf
 * takes its height for the font, and ToPixels scales rectangles by the units it is handed, so text
 * and controls grow together with the point size and the screen's scale.
 */
#include "host/dialogs/dialog_units.h"

#include <algorithm>

#include "host/controls/control_paint.h"
#include "platform/dialogs.h"

namespace host::dialogs {

namespace {

constexpr int kReferencePoints = 8;
constexpr int kReferenceBaseX = 6;
constexpr int kReferenceBaseY = 13;

int PointSizeOf(const DialogTemplate& dialog) {
  return dialog.fontPointSize > 0 ? dialog.fontPointSize : kReferencePoints;
}

int InProportion(int reference, int points) {
  // Half the divisor is added to round to the nearest: 10 points give (6 * 10 + 4) / 8 = 8 wide
  // and (13 * 10 + 4) / 8 = 16 high.
  return std::max(1, (reference * points + kReferencePoints / 2) / kReferencePoints);
}

// Rounded to the nearest pixel, as the device's MulDiv does.
int Scaled(int units, int base, int parts) { return (units * base + parts / 2) / parts; }

}  // namespace

BaseUnits BaseUnitsOf(const DialogTemplate& dialog) {
  const int points = PointSizeOf(dialog);
  const int scale = ScreenScale();
  return BaseUnits{InProportion(kReferenceBaseX, points) * scale,
                   InProportion(kReferenceBaseY, points) * scale};
}

LOGFONTW FontOf(const DialogTemplate& dialog) {
  LOGFONTW font{};
  font.lfHeight = BaseUnitsOf(dialog).y;
  font.lfWeight = FW_NORMAL;
  font.lfQuality = ANTIALIASED_QUALITY;
  // A longer name is cut, so that the last unit of lfFaceName stays zero and ends the string.
  const std::size_t length = std::min<std::size_t>(dialog.fontFace.size(), LF_FACESIZE - 1);
  std::copy_n(dialog.fontFace.begin(), length, font.lfFaceName);
  return font;
}

RECT ToPixels(const BaseUnits& units, int x, int y, int width, int height) {
  const int left = Scaled(x, units.x, 4);
  const int top = Scaled(y, units.y, 8);
  return RECT{left, top, left + Scaled(width, units.x, 4), top + Scaled(height, units.y, 8)};
}

}  // namespace host::dialogs

// The 8-point font, which dialog templates name and one without a font
// gets.
LONG GetDialogBaseUnits() {
  const host::dialogs::BaseUnits units = host::dialogs::BaseUnitsOf(host::DialogTemplate{});
  return static_cast<LONG>(MAKELPARAM(static_cast<WORD>(units.x), static_cast<WORD>(units.y)));
}
