// What the plan's own files share: beginning a cycle, rebuilding one from
// the daily history, and writing the plan file.
#pragma once

#include "plan/plan_state.h"
#include "platform/types.h"

// A new cycle begins on `start` with nothing counted, no correction and no
// warnings; a session running now leaves what it carried so far to the
// cycle before.
void BeginCycle(INT start);
// The cycle that `today` lies in, counted again: the closed days of the
// daily history from its start to yesterday, and today's day counters. A
// day the history lacks makes it partial.
void RebuildCycle(INT today);
// The thresholds that warn, ascending and each once: warn1, warn2 and 100,
// those switched off left out. Answers how many.
int PlanThresholds(BYTE (&thresholds)[kPlanThresholds]);
// The use is at or above `percent` of the quota (never without one).
bool PlanReached(int percent);
// The day lies in the cycle counted (made with today's start day), or in
// the cycle just before it.
bool InThisCycle(INT day);
