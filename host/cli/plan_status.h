// The data plan's part of --status: its block of lines after the counters,
// in the display's units, and the member "plan" of the JSON object, in KB.
#pragma once

#include <optional>
#include <string>

#include "host/cli/plan_reading.h"

namespace host::cli {

// Its lines, each ended:
//   Data plan, cycle 2027-01-14 to 2027-02-13, partial since 2027-01-16:
//     counted  47.08m in, 5.00m out
//     used     51.08m of 500.00m (10%), adjusted by -1.00m
//     left     448.92m, 18.70m allowed today
//     warned   at 75%, 90%
// without the partial day when the cycle is whole and the correction when
// there is none; without a quota, "used     51.08m, no quota" and no more.
std::string PlanBlock(const PlanFile& plan);
// {"cycle_start", "cycle_end", "partial", "in_kb", "out_kb", "used_kb",
// "quota_kb", "left_kb", "allowance_today_kb", "warned", "adjustment_kb"};
// null without a plan.
std::string PlanJson(const std::optional<PlanFile>& plan);

}  // namespace host::cli
