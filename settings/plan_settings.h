// The data plan's values of the settings key: cycleday, quota, quotain,
// warn1, warn2 and onwarn.
#pragma once

#include "platform/registry.h"

// The ranges of the values, which a value beyond is brought back to: the
// cycle day 0 to 31, the quota up to the largest whose kilobytes fit 32
// bits, the percentages 0 to 100.
inline constexpr DWORD kLastCycleDay = 31;
inline constexpr DWORD kLargestQuotaMb = 4194303;
inline constexpr DWORD kLargestPercent = 100;

// Reads the plan's values from the open settings key. A value beyond its
// range is brought to the nearest end of it, and that is said once on the
// device's debug output.
void LoadPlanSettings(HKEY key);
// Writes them; answers whether every one reached the registry (the user is
// told as SaveSettings tells it when not).
bool SavePlanSettings();
