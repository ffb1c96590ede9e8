// Filling with one colour, for the painters of the device's own windows.
#pragma once

#include "platform/gdi.h"

namespace host {

// Fills the rectangle with the colour through a brush made and deleted for it.
void FillSolid(HDC dc, const RECT& rect, COLORREF colour);

}  // namespace host
