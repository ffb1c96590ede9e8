// The display's picture: two counters over a copy of the taskbar's background.
#pragma once

#include "platform/types.h"

void PaintTaskbarDisplay(HDC paintDc, HWND window);
