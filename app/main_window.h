// The display window's procedure: a dispatch through the message table.
#pragma once

#include "platform/types.h"

inline constexpr UINT kTickTimer = 1;
inline constexpr UINT kTickMs = 10000;
inline constexpr INT kLastTickBeforeWrap = 100000;  // ticks wrap to 0 after 100001
inline constexpr INT kTicksPerCalendarCheck = 5;

LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
