// The counter catalogue: each counter's value in KB and its name.
#pragma once

#include "platform/types.h"
#include "traffic/counter_id.h"

enum CounterPeriod { PeriodSession, PeriodDay, PeriodMonth, PeriodTotal, PeriodCycle };
enum CounterDirection { DirectionIncoming, DirectionOutgoing, DirectionAll };

constexpr CounterId MakeCounterId(CounterPeriod period, CounterDirection direction) {
  return kFirstCounterId + 3 * period + direction;
}

// Kilobytes of the counter; 0 for an identifier outside the catalogue.
DWORD CounterValue(CounterId id);
// Name in the current language; null for an identifier outside the catalogue.
LPCWSTR CounterName(CounterId id);
