// The short text of a counter on the display: "999k", "1.50m".
#pragma once

#include "platform/types.h"

inline constexpr int kCounterTextUnits = 100;

void FormatCounterText(DWORD kilobytes, WCHAR text[kCounterTextUnits]);

// The text of a megabyte figure with fewer decimals, 1 or 0, for a display
// too narrow for two: the decimals are cut off, never rounded, so that a
// figure never shows more than it is: 176159 KB (172.03 MB) gives "172.0m"
// and "172m", 10239990 KB (9999.99 MB) "9999.9m" and "9999m", not "10000m".
// A figure of kilobytes has no decimals and keeps its text.
void FormatShortCounterText(DWORD kilobytes, int decimals, WCHAR text[kCounterTextUnits]);
