// The data plan's warning: a notification of its own (kPlanWarningClsid,
// kPlanWarningId) when the cycle's use first reaches a threshold, with the
// figures of the plan and the buttons Close and, while online, Disconnect.
#pragma once

#include "platform/types.h"

inline constexpr DWORD kPlanWarningSeconds = 60;
inline constexpr int kPlanWarningTextUnits = 160;
inline constexpr int kPlanWarningButtonUnits = 100;
inline constexpr int kPlanWarningHtmlUnits = 500;

// Composes the warning of `percent` (100: the quota is used up) from the
// plan as it is now, in the current language, and posts it for `sink`, the
// display window.
void ShowPlanWarning(int percent, HWND sink);
