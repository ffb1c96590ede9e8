// Identifiers of the twelve displayable counters.
#pragma once

#include "platform/types.h"

// 8000 + 3 × period + direction; period 0 session, 1 day, 2 month, 3 total;
// direction 0 incoming, 1 outgoing, 2 all. Also the counter menu's commands.
using CounterId = DWORD;

inline constexpr CounterId kFirstCounterId = 8000;
inline constexpr CounterId kLastCounterId = 8011;
inline constexpr CounterId kSessionAll = 8002;
inline constexpr CounterId kDayAll = 8005;
inline constexpr CounterId kMonthAll = 8008;
