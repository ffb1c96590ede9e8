// The plan at start-up and in its file.
#include <algorithm>

#include "app/app_state.h"
#include "app/log.h"
#include "plan/plan.h"
#include "plan/plan_cycle.h"
#include "plan/plan_dates.h"
#include "plan/plan_file.h"
#include "platform/format.h"
#include "platform/time.h"

namespace {

constexpr int kLineUnits = 64;

void AppendLine(WCHAR* text, int* length, const WCHAR* line) {
  for (const WCHAR* unit = line; *unit != 0 && *length < kPlanFileUnits - 1; ++unit) {
    text[(*length)++] = *unit;
  }
  text[*length] = 0;
}

// "YYYY-MM-DD" of a day number.
void DateText(INT day, WCHAR (&text)[kLineUnits]) {
  const SYSTEMTIME date = DateOfDayNumber(day);
  wsprintfW(text, u"%04d-%02d-%02d", date.wYear, date.wMonth, date.wDay);
}

// The file's text for the state as it is, the computed figures last.
void PlanText(WCHAR (&text)[kPlanFileUnits]) {
  const PlanState& plan = appState.plan;
  const Settings& settings = appState.settings;
  int length = 0;
  text[0] = 0;
  WCHAR line[kLineUnits];
  WCHAR first[kLineUnits];
  WCHAR second[kLineUnits];
  wsprintfW(line, u"wenlox-plan 1\ncycleday %d\n", plan.cycleDay);
  AppendLine(text, &length, line);
  DateText(PlanCycleStart(), first);
  DateText(PlanCycleEnd(), second);
  wsprintfW(line, u"cycle %s %s\ncounted %u %u\n", first, second, CycleInKb(), CycleOutKb());
  AppendLine(text, &length, line);
  wsprintfW(line, u"adjustment %d\nwarned", plan.adjustmentKb);
  AppendLine(text, &length, line);
  for (const BYTE percent : plan.warned) {
    if (percent == 0) break;
    wsprintfW(line, u" %d", percent);
    AppendLine(text, &length, line);
  }
  wsprintfW(line, u"\nwarnquota %u", plan.warnedQuotaKb);
  AppendLine(text, &length, line);
  if (plan.partial) {
    DateText(plan.partialSince, first);
  } else {
    wsprintfW(first, u"-");
  }
  const TrafficState& traffic = appState.traffic;
  const CounterFileContent& file = traffic.fileContent;
  // Until this run writes the counter file, the plan agrees with it as it
  // was read at the start.
  const bool written = file.count >= kCounterFileValues;
  wsprintfW(line, u"\npartial %s\nagreed %d %d\n", first,
            written ? file.values[4] : plan.agreedTotalIn,
            written ? file.values[5] : plan.agreedTotalOut);
  AppendLine(text, &length, line);
  DateText(plan.allowanceDay, first);
  wsprintfW(line, u"allowance %s %u\nquota %u %d\n", first, plan.usedBeforeToday, PlanQuotaKb(),
            settings.quotaIncoming);
  AppendLine(text, &length, line);
  wsprintfW(line, u"used %u\nleft %u\ntoday %u\n", PlanUsedKb(), PlanLeftKb(),
            PlanAllowanceTodayKb());
  AppendLine(text, &length, line);
}

bool SameText(const WCHAR* left, const WCHAR* right) {
  for (; *left != 0 || *right != 0; ++left, ++right) {
    if (*left != *right) return false;
  }
  return true;
}

void CopyText(const WCHAR* from, WCHAR (&to)[kPlanFileUnits]) {
  int unit = 0;
  for (; unit < kPlanFileUnits - 1 && from[unit] != 0; ++unit) to[unit] = from[unit];
  to[unit] = 0;
}

// Traffic that the counter file gained since the plan last agreed with it,
// by a program that keeps the seven values alone, reaches the cycle.
void CatchUpWithTheCounterFile() {
  PlanState& plan = appState.plan;
  const TrafficState& traffic = appState.traffic;
  const INT gainedIn = traffic.totalIn - plan.agreedTotalIn;
  const INT gainedOut = traffic.totalOut - plan.agreedTotalOut;
  if (gainedIn > 0) AddToCycle(static_cast<DWORD>(gainedIn), 0);
  if (gainedOut > 0) AddToCycle(0, static_cast<DWORD>(gainedOut));
}

}  // namespace

void LoadPlan() {
  PlanState& plan = appState.plan;
  plan = PlanState{};
  if (!PlanActive()) return;
  const bool kept = ReadPlanFile(&plan) && plan.known;
  plan.loaded = true;
  SYSTEMTIME now{};
  GetLocalTime(&now);
  const INT today = DayNumberOf(now);
  // A kept cycle that is not today's (it ended while no copy ran, or the
  // start day changed since) is counted again from the history.
  if (kept && InThisCycle(today) && today >= plan.cycleStart) {
    CatchUpWithTheCounterFile();
  } else {
    RebuildCycle(today);
  }
  plan.agreedTotalIn = appState.traffic.totalIn;
  plan.agreedTotalOut = appState.traffic.totalOut;
  RollCycle(now);
}

bool SavePlan() {
  PlanState& plan = appState.plan;
  if (!PlanActive() || !plan.loaded) return true;
  WCHAR text[kPlanFileUnits];
  PlanText(text);
  if (!plan.fileBehind && SameText(text, plan.written)) return true;
  const int reason = WritePlanFile(text);
  if (reason != 0) {
    if (!plan.fileBehind) ReportEvent(u"plan file not written", reason);
    plan.fileBehind = true;
    return false;
  }
  if (plan.fileBehind) ReportEvent(u"plan file written again");
  plan.fileBehind = false;
  CopyText(text, plan.written);
  return true;
}
