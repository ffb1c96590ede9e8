// The short text of a counter on the display: "999k", "1.50m".
#pragma once

#include "platform/types.h"

inline constexpr int kCounterTextUnits = 100;

void FormatCounterText(DWORD kilobytes, WCHAR text[kCounterTextUnits]);
