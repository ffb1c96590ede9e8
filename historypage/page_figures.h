// What the history page shows: the last 30 days and the last six months,
// each with its figures when they are known, and the day selected.
#pragma once

#include "history/history_file.h"
#include "platform/types.h"

inline constexpr int kPageDays = 30;
inline constexpr int kPageMonths = 6;

// A day, or with `day` 0 a month: its date, and its figures when known.
struct PageFigure {
  HistoryEntry entry;
  bool known;  // false: neither the history nor the counters hold it
};

struct HistoryPageFigures {
  PageFigure days[kPageDays];      // oldest first; the last is today
  PageFigure months[kPageMonths];  // oldest first; the last is this month
  int selectedDay;                 // an index of `days`
};

// Fills appState.historyPage and selects today. Today and this month are
// the counters' (with the running session's part, as the display's Day and
// Month counters show them); the earlier days and months are those of the
// history file, when it is whole.
void CollectPageFigures();
// The largest in + out of the known figures; 0 when none is known.
DWORD LargestFigure(const PageFigure* figures, int count);
