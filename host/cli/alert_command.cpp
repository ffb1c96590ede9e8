// --alert PERCENT: whether the data plan's use in this cycle is at or above
// PERCENT of its quota, told by the exit code alone, so that a script can
// write `wenlox --alert 90 || notify-send ...`. It reads the settings and
// the plan file, whether a copy runs or not.
#include <optional>

#include "host/cli/calendar_days.h"
#include "host/cli/commands.h"
#include "host/cli/plan_reading.h"

namespace host::cli {

int CheckAlert(int percent) {
  const std::optional<PlanReading> reading = ReadPlan();
  if (!reading) return kExitCannotTell;
  if (!HasQuota(*reading)) return kExitNoQuota;
  // Before the program's first plan file nothing is used.
  if (!reading->plan) return kExitBelow;
  const PlanUse use = PlanUseOn(*reading->plan, std::chrono::sys_days(Today()));
  return Reached(use.usedKb, reading->plan->quotaKb, percent) ? kExitReached : kExitBelow;
}

}  // namespace host::cli
