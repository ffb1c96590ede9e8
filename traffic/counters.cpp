#include "traffic/counters.h"

#include <iterator>

#include "app/app_state.h"
#include "app/language.h"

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
};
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
    case PeriodSession:
      break;
  }
  return {0, 0};
}

}  // namespace

DWORD CounterValue(CounterId id) {
  if (!InCatalogue(id)) return 0;
  const auto period = static_cast<CounterPeriod>((id - kFirstCounterId) / 3);
  const auto direction = static_cast<CounterDirection>((id - kFirstCounterId) % 3);
  // Each direction is cut to kilobytes before anything is added. The
  // Session figures are the link's totals; the other periods add what the
  // counters do not hold of them yet.
  const TrafficState& traffic = appState.traffic;
  const bool session = period == PeriodSession;
  const DWORD sessionIn = (session ? traffic.sessionReceived : traffic.unfoldedReceived) >> 10;
  const DWORD sessionOut = (session ? traffic.sessionSent : traffic.unfoldedSent) >> 10;
  const Kilobytes accumulated = AccumulatedIn(period);
  switch (direction) {
    case DirectionIncoming:
      return accumulated.incoming + sessionIn;
    case DirectionOutgoing:
      return accumulated.outgoing + sessionOut;
    case DirectionAll:
      break;
  }
  return sessionOut + sessionIn + accumulated.outgoing + accumulated.incoming;
}

LPCWSTR CounterName(CounterId id) {
  if (!InCatalogue(id)) return nullptr;
  return InCurrentLanguage(kCounterNames[id - kFirstCounterId]);
}
