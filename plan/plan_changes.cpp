// What the user changes on the plan page, and the warnings that the use
// reaches.
#include <algorithm>
#include <iterator>

#include "app/app_state.h"
#include "app/log.h"
#include "plan/plan.h"
#include "plan/plan_cycle.h"
#include "plan/plan_dates.h"
#include "platform/time.h"

namespace {

INT Today() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return DayNumberOf(now);
}

bool WasWarned(int percent) {
  const PlanState& plan = appState.plan;
  return std::find(std::begin(plan.warned), std::end(plan.warned), percent) !=
         std::end(plan.warned);
}

// Of the thresholds set, ascending: those reached now and, when they are
// kept, those warned before; answers the highest newly reached, or 0.
int JudgeWarnings(bool keepWarned, BYTE (&warned)[kPlanThresholds]) {
  BYTE thresholds[kPlanThresholds] = {};
  const int count = PlanThresholds(thresholds);
  int kept = 0;
  int highestNew = 0;
  for (int index = 0; index < count; ++index) {
    const int percent = thresholds[index];
    const bool was = WasWarned(percent);
    const bool reached = PlanReached(percent);
    if ((was && keepWarned) || reached) warned[kept++] = static_cast<BYTE>(percent);
    if (reached && !was) highestNew = percent;
  }
  return highestNew;
}

// Takes `warned` as the thresholds warned; answers whether they changed.
bool SetWarned(const BYTE (&warned)[kPlanThresholds]) {
  PlanState& plan = appState.plan;
  if (std::equal(std::begin(warned), std::end(warned), std::begin(plan.warned))) return false;
  std::copy(std::begin(warned), std::end(warned), std::begin(plan.warned));
  return true;
}

// A threshold warned and no longer reached is warned again when it is
// reached again; none is warned here.
void ForgetWarningsNoLongerReached() {
  BYTE warned[kPlanThresholds] = {};
  int kept = 0;
  for (const BYTE percent : appState.plan.warned) {
    if (percent != 0 && PlanReached(percent)) warned[kept++] = percent;
  }
  SetWarned(warned);
}

}  // namespace

void ChangeCycleDay(int cycleDay) {
  appState.settings.cycleDay = cycleDay;
  if (!PlanActive()) return;
  appState.plan.loaded = true;
  RebuildCycle(Today());
  appState.plan.allowanceDay = 0;
  SYSTEMTIME now{};
  GetLocalTime(&now);
  RollCycle(now);
  SavePlan();
}

void SetPlanUsedKb(DWORD usedKb) {
  PlanState& plan = appState.plan;
  const std::int64_t counted = std::int64_t{PlanUsedKb()} - plan.adjustmentKb;
  plan.adjustmentKb = static_cast<INT>(std::int64_t{usedKb} - counted);
  ForgetWarningsNoLongerReached();
  SavePlan();
}

void ResetCycle() {
  PlanState& plan = appState.plan;
  BeginCycle(plan.cycleStart);
  // The running session's share so far is not counted again.
  const TrafficState& traffic = appState.traffic;
  plan.splitReceived = traffic.unfoldedReceived;
  plan.splitSent = traffic.unfoldedSent;
  // The calendar month's cycle is the month counters, which stay as they
  // are: its use begins again from 0 by a correction.
  if (appState.settings.cycleDay == 0) plan.adjustmentKb = -static_cast<INT>(PlanUsedKb());
  SavePlan();
}

// A threshold warned stays warned in its cycle however the count moves: a
// start after a kill counts the running session's last part only at its
// second poll. Only another quota than the one they were judged by judges
// them anew, and a correction does at once (SetPlanUsedKb).
int TakeNewPlanWarning() {
  if (!PlanActive() || PlanQuotaKb() == 0) return 0;
  PlanState& plan = appState.plan;
  const bool newQuota = plan.warnedQuotaKb != PlanQuotaKb();
  BYTE warned[kPlanThresholds] = {};
  const int highestNew = JudgeWarnings(!newQuota, warned);
  plan.warnedQuotaKb = PlanQuotaKb();
  const bool changed = SetWarned(warned) || newQuota;
  if (!changed) return 0;
  if (highestNew != 0) ReportEvent(u"plan warning", highestNew);
  SavePlan();
  return highestNew;
}
