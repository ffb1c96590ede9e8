// The data plan's page, dialog 107 of the resources: the cycle's start
// day, the quota, whether only the incoming direction counts, the two
// warning percentages, what the cycle used with its correction, and the
// cycle's reset.
#pragma once

#include "platform/types.h"

inline constexpr WORD kPlanPageDialog = 107;

// The template's items.
inline constexpr int kCycleDayLabel = 1201;
inline constexpr int kCycleDayList = 1202;  // "Calendar month", then the days 1 to 31
inline constexpr int kQuotaLabel = 1203;
inline constexpr int kQuotaField = 1204;
inline constexpr int kIncomingOnlyBox = 1205;
inline constexpr int kWarnLabel = 1206;
inline constexpr int kFirstWarnField = 1207;
inline constexpr int kSecondWarnField = 1208;
inline constexpr int kUsedLabel = 1209;
inline constexpr int kUsedField = 1210;
inline constexpr int kSetUsedButton = 1211;
inline constexpr int kResetCycleButton = 1212;
inline constexpr int kPlanOkButton = 1213;

BOOL PlanPageProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// WM_INITDIALOG: the texts in the current language, the start days, and
// the plan's values as they are in force.
void ShowPlanPage(HWND dialog);
// What the cycle used, in MB; the correction and the reset can change it
// while the page is open.
void ShowUsedThisCycle(HWND dialog);
// Set: the figure typed, in MB, becomes what the cycle used at once.
void TakeUsedThisCycle(HWND dialog);
// OK: the page's values become the plan's, brought into their ranges, and
// go to the registry and the plan file.
void TakePlanPage(HWND dialog);
