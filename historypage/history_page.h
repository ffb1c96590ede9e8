// The history page, dialog 106 of the resources: its items, its dialog
// procedure and the window procedures of its two charts.
#pragma once

#include "platform/types.h"

inline constexpr WORD kHistoryPageDialog = 106;

// The template's items.
inline constexpr int kDaysHeading = 1101;
inline constexpr int kDaysChart = 1102;
inline constexpr int kSelectedDayLine = 1103;
inline constexpr int kMonthsHeading = 1104;
inline constexpr int kMonthsTable = 1105;

// The charts' window classes, which the template names.
inline constexpr char16_t kDaysChartClass[] = u"WenloxHistoryDays";
inline constexpr char16_t kMonthsTableClass[] = u"WenloxHistoryMonths";

BOOL HistoryPageProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The bars of the last 30 days: a tap on a bar, Left and Right select a day.
LRESULT DaysChartProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The last six months with their totals.
LRESULT MonthsTableProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Places the items to fit the page: the months below the days, or beside
// them on a screen wider than it is high.
void LayOutHistoryPage(HWND dialog);
// The selected day's line: its date, and its figures or "no data".
void ShowSelectedDay(HWND dialog);
