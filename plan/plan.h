// The data plan: a billing cycle that begins on the registry's `cycleday`
// (0: the calendar month), a quota of `quota` MB (0: none) of both
// directions or, with `quotain`, of the incoming one, and what is used,
// left and allowed today. While neither a cycle day nor a quota is set
// there is no plan: nothing here changes a figure or writes a file.
//
// The cycle counts each byte once, as the month does: folded sessions in
// the cycle in which they end, and the running session's share shown on
// top. A session running when a cycle begins is split at the first poll
// or check after: what it carried up to then stays in the old cycle.
#pragma once

#include "platform/types.h"

enum PlanLevel {
  PlanLevelNone,    // below the first threshold, or no quota
  PlanLevelWarned,  // at or above the lowest threshold below 100%
  PlanLevelUsedUp,  // at or above the quota
};

bool PlanActive();

// KB of the cycle, the running session's share included.
DWORD CycleInKb();
DWORD CycleOutKb();
// KB used: the cycle's (both directions, or incoming with `quotain`) with
// the user's correction, never below 0.
DWORD PlanUsedKb();
DWORD PlanQuotaKb();  // 0 without a quota
// KB left of the quota, never below 0; 0 without a quota.
DWORD PlanLeftKb();
// KB that may be used today: what was left at midnight over the days left
// in the cycle, today included; 0 without a quota.
DWORD PlanAllowanceTodayKb();
// The cycle's first and last day (inclusive), as day numbers.
INT PlanCycleStart();
INT PlanCycleEnd();
// Days of the cycle from today to its end, today included.
INT PlanDaysLeft();
PlanLevel CurrentPlanLevel();

// The accounting's hooks. Kilobytes that reach the day, month and total
// counters reach the cycle too; at a session's end the part of it that the
// cycle before took is taken off again.
void AddToCycle(DWORD receivedKb, DWORD sentKb);
void EndSessionSplit();
// Begins the cycle that `today` lies in when it is another than the one
// counted (a new cycle, or a clock set back), and fixes today's allowance
// on a new day. The calendar calls it when it rolls, and the poll while a
// session runs.
void RollCycle(const SYSTEMTIME& today);
// The same with the device's local date, for the poll; nothing without a
// plan.
void RollCycleNow();

// Start-up: after the settings and the counters, the plan file; a cycle
// that is not today's, or one of another start day, is rebuilt from the
// daily history. Traffic that the counter file gained since the plan last
// agreed with it (another program that writes the counter file alone)
// reaches the cycle.
void LoadPlan();
// Writes the plan file when what it would hold differs from what this run
// last wrote, or the last write failed (the snapshot and every change the
// user makes call it). Answers whether it is up to date.
bool SavePlan();

// What the user does on the plan page. A new start day rebuilds the cycle
// from the daily history; the used figure sets the correction (the
// counters stay as counted); a reset begins the cycle's counting again
// from 0 and forgets its warnings. Each writes the plan file at once when
// what it holds changed.
void ChangeCycleDay(int cycleDay);
void SetPlanUsedKb(DWORD usedKb);
void ResetCycle();

// The thresholds reached since the last look: all are kept as warned until
// the cycle ends (a threshold no longer reached after another quota or a
// correction is warned again when reached again); answers the highest of
// those newly reached, or 0. Writes the plan file at once when the warned
// ones changed.
int TakeNewPlanWarning();
