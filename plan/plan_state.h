// The data plan's state: the billing cycle's counters and what the user
// and the warnings did with them. It lives in AppState and, while a plan is
// set, in \Windows\plan.txt (plan_file.h).
#pragma once

#include "platform/types.h"

// warn1, warn2 and 100: the thresholds a cycle can warn at.
inline constexpr int kPlanThresholds = 3;
inline constexpr int kPlanFileUnits = 512;

struct PlanState {
  bool loaded;     // start-up has read the plan file
  bool known;      // the fields below describe a cycle
  INT cycleDay;    // the start day the cycle was made with (0: the month)
  INT cycleStart;  // its first day, a day number (plan_dates.h)
  // KB of the cycle without the running session's share; with start day 0
  // the month counters are the cycle's, and these stay 0.
  INT cycleIn;
  INT cycleOut;
  // The running session's bytes that counted in the cycle before: a
  // session running at the cycle's start is split there.
  DWORD splitReceived;
  DWORD splitSent;
  INT adjustmentKb;  // the user's correction: the operator's figure less what was counted
  BYTE warned[kPlanThresholds];  // the percentages warned in this cycle, ascending; 0 ends them
  DWORD warnedQuotaKb;           // the quota they were judged by
  bool partial;                  // rebuilt from a history that lacks some of its days
  INT partialSince;              // then the first day it has figures of
  INT agreedTotalIn;  // the counter file's all-time figures as the plan last agreed with them
  INT agreedTotalOut;
  INT allowanceDay;               // the day that today's allowance was fixed for
  DWORD usedBeforeToday;          // KB used in the cycle before that day
  bool fileBehind;                // the last write of the plan file failed
  bool warningProgramFailed;      // the last start of `onwarn` failed
  WCHAR written[kPlanFileUnits];  // the plan file as this run last wrote it
};
