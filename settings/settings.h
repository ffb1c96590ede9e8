// The user's nine persistent choices, the link speed that a fall of its
// counts is judged by, the daily history's switch and the data plan.
#pragma once

#include "platform/types.h"
#include "traffic/counter_id.h"

inline constexpr int kTargetUnits = 30;  // with the terminating zero

struct Settings {
  WCHAR target[kTargetUnits];  // phonebook entry whose traffic is counted
  INT hideOffline;             // 1: the display hides while offline
  BYTE trayIcon;               // 1: the tray icon is shown
  INT language;                // 0 English, any other value Russian
  INT taskbarX;                // x of the display window in the taskbar
  CounterId upperOnline;
  CounterId upperOffline;
  CounterId lowerOnline;
  CounterId lowerOffline;
  // The fastest the target may carry, in Mbit/s: a count that goes back
  // wrapped only if this rate could have carried the wrap's bytes.
  DWORD maxRate;
  INT history;  // 0: no daily history is kept
  // The data plan (plan/plan.h): the cycle's start day, 1 to 31 (0: the
  // calendar month); the quota in MB of 1024 KB (0: none); 1 when only the
  // incoming direction counts against it; the two warning thresholds in
  // percent (0: off); the program started at each warning (empty: none).
  INT cycleDay;
  DWORD quotaMb;
  INT quotaIncoming;
  INT warn1;
  INT warn2;
  WCHAR onWarn[MAX_PATH];
};

// The record as it is before start-up and the registry change it.
Settings DefaultSettings();
