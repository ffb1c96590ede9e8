#include "traffic/counters.h"

#include <iterator>

#include "app/app_state.h"
#include "app/language.h"
#include "plan/plan.h"

namespace {

// Names in the order of the identifiers, from 8000 on.
constexpr BilingualText kCounterNames[] = {
    {u"Session:incoming", u"Сессия:входящий"},
    {u"Session:outgoing", u"Сессия:исходящий"},
    {u"Session:all", u"Сессия:общий"},
    {u"Day:incoming", u"День:входящий"},
    {u"Day:outgoing", u"День:исходящий"},
    {u"Day:all", u"День:общий"},
    {u"Month:incoming", u"Месяц:входящий"},
    {u"Month:outgoing", u"Месяц:исходящий"},
    {u"Month:all", u"Месяц:общий"},
    {u"Total:incoming", u"Всего:входящий"},
    {u"Total:outgoing", u"Всего:исходящий"},
    {u"Total:all", u"Всего:общий"},
    {u"Cycle:incoming", u"Цикл:входящий"},
    {u"Cycle:outgoing", u"Цикл:исходящий"},
    {u"Cycle:all", u"Цикл:общий"},
    {u"Plan:left", u"Тариф:осталось"},
    {u"Today:allowance", u"Сегодня:можно"},
};
// A missing or extra name stops the build, so an identifier that passes InCatalogue cannot index
// past the table.
static_assert(std::size(kCounterNames) == kLastCounterId - kFirstCounterId + 1);

bool InCatalogue(CounterId id) { return id >= kFirstCounterId && id <= kLastCounterId; }

// Kilobytes of one period and its two directions. The signed accumulators
// take part with their bit patterns: every sum is modulo 2^32.
struct Kilobytes {
  DWORD incoming;
  DWORD outgoing;
};

Kilobytes AccumulatedIn(CounterPeriod period) {
  const TrafficState& traffic = appState.traffic;
  switch (period) {
    case PeriodDay:
      return {static_cast<DWORD>(traffic.dayIn), static_cast<DWORD>(traffic.dayOut)};
    case PeriodMonth:
      return {static_cast<DWORD>(traffic.monthIn), static_cast<DWORD>(traffic.monthOut)};
    case PeriodTotal:
      return {static_cast<DWORD>(traffic.totalIn), static_cast<DWORD>(traffic.totalOut)};
    case PeriodCycle:
    case PeriodSession:
      break;
  }
  return {0, 0};
}

DWORD OfDirection(const Kilobytes& kilobytes, CounterDirection direction) {
  switch (direction) {
    case DirectionIncoming:
      return kilobytes.incoming;
    case DirectionOutgoing:
      return kilobytes.outgoing;
    case DirectionAll:
      break;
  }
  return kilobytes.outgoing + kilobytes.incoming;
}

}  // namespace

DWORD CounterValue(CounterId id) {
  if (!InCatalogue(id)) return 0;
  if (id == kPlanLeft) return PlanLeftKb();
  if (id == kTodayAllowance) return PlanAllowanceTodayKb();
  const auto period = static_cast<CounterPeriod>((id - kFirstCounterId) / 3);
  const auto direction = static_cast<CounterDirection>((id - kFirstCounterId) % 3);
  if (period == PeriodCycle) return OfDirection(Kilobytes{CycleInKb(), CycleOutKb()}, direction);
  // Each direction is cut to kilobytes before anything is added. The
  // Session figures are the link's totals; the other periods add what the
  // counters do not hold of them yet.
  const TrafficState& traffic = appState.traffic;
  const bool session = period == PeriodSession;
  const DWORD sessionIn = (session ? traffic.sessionReceived : traffic.unfoldedReceived) >> 10;
  const DWORD sessionOut = (session ? traffic.sessionSent : traffic.unfoldedSent) >> 10;
  const Kilobytes accumulated = AccumulatedIn(period);
  return OfDirection(Kilobytes{accumulated.incoming + sessionIn, accumulated.outgoing + sessionOut},
                     direction);
}

LPCWSTR CounterName(CounterId id) {
  if (!InCatalogue(id)) return nullptr;
  return InCurrentLanguage(kCounterNames[id - kFirstCounterId]);
}
