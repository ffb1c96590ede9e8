// The display's picture: two counters over a copy of the taskbar's background.
#pragma once

#include "platform/types.h"

// Paints the whole display into `paintDc`, the paint context of the display
// window `window`, in one copy of a bitmap of its client area so that it
// never flickers. Each column of the bitmap is the taskbar's column just
// left of the display (taskbarX − 1), read from the window's parent, the
// taskbar; over it, in the caption text colour and the display font (bold
// while a session runs), the upper line's counter at the top and the lower
// line's at the bottom, both centred: the online or the offline choice of
// the settings by whether a session runs, as FormatCounterText writes it,
// and a line too wide for the display condensed (display_font.h). The
// window's WM_PAINT calls it between BeginPaint and EndPaint. It changes
// nothing but the display's pixels: `paintDc` is only copied into, and
// every object it makes is deleted before it returns.
void PaintTaskbarDisplay(HDC paintDc, HWND window);
