// Measuring text in the system font for the layouts of the device's own windows.
#include "host/drawing/system_text.h"

namespace host {

RECT MeasureSystemText(const std::u16string& text, int width, UINT format) {
  HDC measuring = CreateCompatibleDC(HDC{});
  HGDIOBJ previous = SelectObject(measuring, GetStockObject(SYSTEM_FONT));
  RECT rect{0, 0, width, 0};
  DrawTextW(measuring, text.c_str(), static_cast<int>(text.size()), &rect, format | DT_CALCRECT);
  SelectObject(measuring, previous);
  DeleteDC(measuring);
  return rect;
}

}  // namespace host
