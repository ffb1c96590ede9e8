#include "settings/taskbar_position.h"

#include <algorithm>

#include "app/app_state.h"
#include "platform/dialogs.h"
#include "platform/windows.h"
#include "ui/display_geometry.h"

namespace {

// The slider's ends stay this far (times `scale`) inside its screen extent.
constexpr int kSliderMargin = 5;
// The slider's place in dialog 105, in dialog units. The dialog fills the
// screen from its left edge, so these are screen measures too.
constexpr int kSliderLeftUnits = 7;
constexpr int kSliderWidthUnits = 142;

// Quarters of the base unit's width, rounded as the dialog manager does.
LONG HorizontalPixels(int units, int baseWidth) { return (units * baseWidth + 2) / 4; }

}  // namespace

PositionRange PositionRangeOf(const RECT& slider) {
  const int margin = kSliderMargin * appState.scale;
  const INT rightmost = GetSystemMetrics(SM_CXSCREEN) - kDisplayWidth * appState.scale;
  const INT minimum = slider.left + margin;
  return PositionRange{minimum, std::max(minimum, std::min(slider.right - margin, rightmost))};
}

PositionRange TaskbarPositionRange() {
  const int baseWidth = LOWORD(static_cast<DWORD>(GetDialogBaseUnits()));
  const LONG left = HorizontalPixels(kSliderLeftUnits, baseWidth);
  return PositionRangeOf(RECT{left, 0, left + HorizontalPixels(kSliderWidthUnits, baseWidth), 0});
}

INT PositionWithin(INT position, const PositionRange& range) {
  return std::clamp(position, range.minimum, range.maximum);
}
