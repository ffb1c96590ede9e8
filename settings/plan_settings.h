// The data plan's values of the settings key: cycleday, quota, quotain,
// warn1, warn2 and onwarn.
#pragma once

#include "platform/registry.h"

// Reads the plan's values from the open settings key. A value beyond its
// range is brought to the nearest end of it, and that is said once on the
// device's debug output.
void LoadPlanSettings(HKEY key);
// Writes them; answers whether every one reached the registry (the user is
// told as SaveSettings tells it when not).
bool SavePlanSettings();
