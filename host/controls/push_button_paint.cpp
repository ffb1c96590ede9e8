/*
 * Paints a push button from the outside in, each fill covering all but the edge that should remain
 * of the one before, so the order of the fills matters.
 */
#include "host/controls/push_button_paint.h"

#include "host/drawing/solid_fill.h"

namespace host {
namespace {

constexpr COLORREF kFrameColour = RGB(0x40, 0x40, 0x40);
constexpr COLORREF kFaceColour = RGB(0xDC, 0xDC, 0xDC);
constexpr COLORREF kPressedFaceColour = RGB(0xA8, 0xA8, 0xA8);
constexpr COLORREF kLitEdgeColour = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kShadedEdgeColour = RGB(0x90, 0x90, 0x90);
constexpr COLORREF kLabelColour = RGB(0x00, 0x00, 0x00);

}  // namespace

void PaintPushButton(HDC dc, const RECT& rect, const std::u16string& label, bool pressed) {
  const RECT face{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
  FillSolid(dc, rect, kFrameColour);
  if (pressed) {
    FillSolid(dc, face, kPressedFaceColour);
  } else {
    // For a face from 1 to 19 across, the lit fill ends at 18 and leaves column 18 shaded; the
    // last fill starts at 2 and leaves column 1 lit. Rows work alike.
    FillSolid(dc, face, kShadedEdgeColour);
    FillSolid(dc, RECT{face.left, face.top, face.right - 1, face.bottom - 1}, kLitEdgeColour);
    FillSolid(dc, RECT{face.left + 1, face.top + 1, face.right - 1, face.bottom - 1}, kFaceColour);
  }
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kLabelColour);
  const HGDIOBJ previousFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  RECT labelArea = face;
  // DT_NOPREFIX shows an ampersand in the label as it is.
  DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &labelArea,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, previousFont);
}

}  // namespace host
