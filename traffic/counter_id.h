// Identifiers of the displayable counters: the twelve of the session, the
// day, the month and all time, and those of the data plan after them.
#pragma once

#include "platform/types.h"

// 8000 + 3 × period + direction; period 0 session, 1 day, 2 month, 3 total,
// 4 the plan's cycle; direction 0 incoming, 1 outgoing, 2 all. Then, outside
// that rule, what is left of the plan and today's allowance. Also the
// counter menu's commands.
using CounterId = DWORD;

inline constexpr CounterId kFirstCounterId = 8000;
inline constexpr CounterId kPlanLeft = 8015;
inline constexpr CounterId kTodayAllowance = 8016;
inline constexpr CounterId kLastCounterId = kTodayAllowance;
inline constexpr CounterId kSessionAll = 8002;
inline constexpr CounterId kDayAll = 8005;
inline constexpr CounterId kMonthAll = 8008;
