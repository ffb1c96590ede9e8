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
  SavePlan(true);
}

void SetPlanUsedKb(DWORD usedKb) {
  PlanState& plan = appState.plan;
  const std::int64_t counted = std::int64_t{PlanUsedKb()} - plan.adjustmentKb;
  plan.adjustmentKb = static_cast<INT>(std::int64_t{usedKb} - counted);
  SavePlan(true);
}

void ResetCycle() {
  PlanState& plan = appState.plan;
  BeginCycle(plan.cycleStart);
  // The running session's share so far is not counted again.
  const TrafficState& traffic = appState.traffic;
  plan.splitReceived = traffic.unfoldedReceived;
  plan.splitSent = traffic.unfoldedSent;
  SavePlan(true);
}

int TakeNewPlanWarning() {
  if (!PlanActive() || PlanQuotaKb() == 0) return 0;
  PlanState& plan = appState.plan;
  BYTE thresholds[kPlanThresholds] = {};
  const int count = PlanThresholds(thresholds);
  BYTE warned[kPlanThresholds] = {};
  int kept = 0;
  int highestNew = 0;
  bool changed = false;
  for (int index = 0; index < count; ++index) {
    const int percent = thresholds[index];
    const bool was =
        std::find(std::begin(plan.warned), std::end(plan.warned), percent) != std::end(plan.warned);
    const bool reached = PlanReached(percent);
    if (reached) warned[kept++] = static_cast<BYTE>(percent);
    if (reached && !was) highestNew = percent;
    changed = changed || reached != was;
  }
  // Warnings of thresholds that are no longer set go too.
  changed = changed || std::count_if(std::begin(plan.warned), std::end(plan.warned),
                                     [](BYTE percent) { return percent != 0; }) != kept;
  if (!changed) return 0;
  std::copy(std::begin(warned), std::end(warned), std::begin(plan.warned));
  if (highestNew != 0) ReportEvent(u"plan warning", highestNew);
  SavePlan(true);
  return highestNew;
}
