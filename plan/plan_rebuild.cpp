// Rebuilding the cycle from the daily history, when its start day changes
// or a start finds the kept cycle is not today's.
#include "app/app_state.h"
#include "history/history_file.h"
#include "plan/plan_cycle.h"
#include "plan/plan_dates.h"
#include "platform/memory.h"

namespace {

INT DayOf(const HistoryEntry& entry) { return DayNumberOf(entry.year, entry.month, entry.day); }

}  // namespace

void RebuildCycle(INT today) {
  const int cycleDay = appState.settings.cycleDay;
  const INT start = CycleStartOn(today, cycleDay);
  BeginCycle(start);
  PlanState& plan = appState.plan;
  // The month counters are the cycle of the calendar month.
  if (cycleDay == 0) return;
  plan.cycleIn = appState.traffic.dayIn;
  plan.cycleOut = appState.traffic.dayOut;
  plan.partialSince = today;
  // The history is read whole, once; its buffer lives for this call only.
  auto* history = static_cast<History*>(LocalAlloc(LPTR, sizeof(History)));
  if (history != nullptr && ReadHistory(history) != HistoryWhole) history->dayCount = 0;
  INT known = 0;
  for (int index = 0; history != nullptr && index < history->dayCount; ++index) {
    const HistoryEntry& entry = history->days[index];
    const INT day = DayOf(entry);
    if (day < start || day >= today) continue;
    plan.cycleIn = static_cast<INT>(static_cast<DWORD>(plan.cycleIn) + entry.inKb);
    plan.cycleOut = static_cast<INT>(static_cast<DWORD>(plan.cycleOut) + entry.outKb);
    plan.partialSince = day < plan.partialSince ? day : plan.partialSince;
    ++known;
  }
  if (history != nullptr) LocalFree(history);
  plan.partial = known < today - start;
  if (!plan.partial) plan.partialSince = 0;
}
