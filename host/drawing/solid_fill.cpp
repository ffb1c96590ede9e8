// Filling with one colour through the platform's own brushes.
#include "host/drawing/solid_fill.h"

namespace host {

void FillSolid(HDC dc, const RECT& rect, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

}  // namespace host
