/*
 * Works out what the billing cycle has used, what is left and what today allows, from the
 * settings, traffic counters and plan state in appState. The figures are computed at each call, so
 * they follow the running session. RollCycle has to run before the allowance is asked for: it
 * fixes the day and the earlier use that the allowance is divided from. At a session's end
 * EndSessionSplit takes off the part that AddToCycle must not leave in this cycle.
 */
#include "plan/plan.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "app/app_state.h"
#include "app/log.h"
#include "plan/plan_cycle.h"
#include "plan/plan_dates.h"
#include "plan/plan_file.h"
#include "platform/format.h"
#include "platform/time.h"

namespace {

constexpr DWORD kKilobytesPerMegabyte = 1024;
constexpr int kBytesPerKilobyteShift = 10;
constexpr int kWholePercent = 100;

PlanState& Plan() { return appState.plan; }
const Settings& Chosen() { return appState.settings; }

// The running session's kilobytes that this cycle counts: those beyond the
// part that the cycle before took when this one began.
DWORD SessionShare(DWORD unfolded, DWORD split) {
  // Each side is cut to whole KB before the subtraction, because EndSessionSplit cuts the split
  // the same way. With 5000 bytes carried and 3000 split off this gives 4 - 2 = 2, where shifting
  // the difference would give 1.
  return (unfolded >> kBytesPerKilobyteShift) - (split >> kBytesPerKilobyteShift);
}

DWORD CountedKb() { return Chosen().quotaIncoming != 0 ? CycleInKb() : CycleInKb() + CycleOutKb(); }

// Today's allowance is fixed with what was used before today.
void FixAllowance(INT today) {
  PlanState& plan = Plan();
  if (plan.allowanceDay == today) return;
  plan.allowanceDay = today;
  plan.usedBeforeToday = PlanUsedKb();
}

}  // namespace

// The thresholds that warn, ascending, without repeats: warn1, warn2, 100.
int PlanThresholds(BYTE (&thresholds)[kPlanThresholds]) {
  const INT candidates[kPlanThresholds] = {Chosen().warn1, Chosen().warn2, kWholePercent};
  int count = 0;
  for (const INT candidate : candidates) {
    // Values outside 1 to 100 are left out; 100 itself is a candidate, so the count is at least 1.
    if (candidate <= 0 || candidate > kWholePercent) continue;
    if (std::find(thresholds, thresholds + count, candidate) != thresholds + count) continue;
    thresholds[count++] = static_cast<BYTE>(candidate);
  }
  std::sort(thresholds, thresholds + count);
  return count;
}

bool PlanReached(int percent) {
  const DWORD quota = PlanQuotaKb();
  // Multiplied out in 64 bits, as the use times 100 can pass 32 bits. With a quota of 1000 KB, 75
  // percent is reached at 750 KB and not at 749.
  return quota != 0 &&
         std::uint64_t{PlanUsedKb()} * kWholePercent >= std::uint64_t{quota} * percent;
}

// A new cycle begins on `start` with nothing counted; a session running
// now leaves what it carried so far to the cycle before.
void BeginCycle(INT start) {
  PlanState& plan = Plan();
  const TrafficState& traffic = appState.traffic;
  const bool split = Chosen().cycleDay != 0 && traffic.online;
  plan.known = true;
  plan.cycleDay = Chosen().cycleDay;
  plan.cycleStart = start;
  plan.cycleIn = 0;
  plan.cycleOut = 0;
  plan.splitReceived = split ? traffic.unfoldedReceived : 0;
  plan.splitSent = split ? traffic.unfoldedSent : 0;
  plan.adjustmentKb = 0;
  std::fill(std::begin(plan.warned), std::end(plan.warned), BYTE{0});
  plan.partial = false;
  plan.partialSince = 0;
}

bool PlanActive() { return Chosen().cycleDay != 0 || Chosen().quotaMb != 0; }

DWORD CycleInKb() {
  const TrafficState& traffic = appState.traffic;
  if (Chosen().cycleDay == 0) {
    return static_cast<DWORD>(traffic.monthIn) +
           (traffic.unfoldedReceived >> kBytesPerKilobyteShift);
  }
  return static_cast<DWORD>(Plan().cycleIn) +
         SessionShare(traffic.unfoldedReceived, Plan().splitReceived);
}

DWORD CycleOutKb() {
  const TrafficState& traffic = appState.traffic;
  if (Chosen().cycleDay == 0) {
    return static_cast<DWORD>(traffic.monthOut) + (traffic.unfoldedSent >> kBytesPerKilobyteShift);
  }
  return static_cast<DWORD>(Plan().cycleOut) + SessionShare(traffic.unfoldedSent, Plan().splitSent);
}

DWORD PlanUsedKb() {
  // Signed 64-bit arithmetic lets a correction exceed the count: 100 KB with a correction of -300
  // comes to 0 instead of wrapping.
  const std::int64_t used = std::int64_t{CountedKb()} + Plan().adjustmentKb;
  return static_cast<DWORD>(std::clamp<std::int64_t>(used, 0, UINT32_MAX));
}

DWORD PlanQuotaKb() { return Chosen().quotaMb * kKilobytesPerMegabyte; }

DWORD PlanLeftKb() {
  const DWORD quota = PlanQuotaKb();
  const DWORD used = PlanUsedKb();
  return quota > used ? quota - used : 0;
}

INT PlanCycleStart() { return Plan().cycleStart; }
INT PlanCycleEnd() { return NextCycleStart(Plan().cycleStart, Plan().cycleDay) - 1; }

// Today is the day RollCycle last fixed; the floor of 1 keeps PlanAllowanceTodayKb from dividing
// by zero when that day lies past the end.
INT PlanDaysLeft() { return std::max<INT>(1, PlanCycleEnd() - Plan().allowanceDay + 1); }

DWORD PlanAllowanceTodayKb() {
  const DWORD quota = PlanQuotaKb();
  const DWORD before = Plan().usedBeforeToday;
  // Covers a missing quota too, and keeps the unsigned subtraction from wrapping.
  if (quota <= before) return 0;
  return (quota - before) / static_cast<DWORD>(PlanDaysLeft());
}

PlanLevel CurrentPlanLevel() {
  if (!PlanActive() || PlanQuotaKb() == 0) return PlanLevelNone;
  if (PlanReached(kWholePercent)) return PlanLevelUsedUp;
  BYTE thresholds[kPlanThresholds] = {};
  const int count = PlanThresholds(thresholds);
  return count > 0 && thresholds[0] < kWholePercent && PlanReached(thresholds[0]) ? PlanLevelWarned
                                                                                  : PlanLevelNone;
}

void AddToCycle(DWORD receivedKb, DWORD sentKb) {
  if (Chosen().cycleDay == 0) return;
  PlanState& plan = Plan();
  // Added as unsigned so that the sum wraps, which EndSessionSplit needs to subtract through this
  // method.
  plan.cycleIn = static_cast<INT>(static_cast<DWORD>(plan.cycleIn) + receivedKb);
  plan.cycleOut = static_cast<INT>(static_cast<DWORD>(plan.cycleOut) + sentKb);
}

void EndSessionSplit() {
  PlanState& plan = Plan();
  // Adding 0 - n takes n off: a split of 3000 bytes is 2 KB, and a count of 10 becomes 8.
  AddToCycle(0u - (plan.splitReceived >> kBytesPerKilobyteShift),
             0u - (plan.splitSent >> kBytesPerKilobyteShift));
  // A split left standing would be taken off the next session's share.
  plan.splitReceived = 0;
  plan.splitSent = 0;
}

void RollCycle(const SYSTEMTIME& date) {
  PlanState& plan = Plan();
  if (!PlanActive() || !plan.loaded) return;
  const INT today = DayNumberOf(date);
  const int cycleDay = Chosen().cycleDay;
  if (today < plan.cycleStart || today >= NextCycleStart(plan.cycleStart, cycleDay)) {
    // With start day 14 and a first call on the 17th, the new cycle still begins on the 14th.
    BeginCycle(CycleStartOn(today, cycleDay));
  }
  // Comes after the roll, so that the use before today is measured in the new cycle.
  FixAllowance(today);
}

void RollCycleNow() {
  if (!PlanActive() || Chosen().cycleDay == 0) return;
  SYSTEMTIME now{};
  GetLocalTime(&now);
  RollCycle(now);
}
