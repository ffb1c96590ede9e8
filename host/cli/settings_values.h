// What the command line reads of the settings key,
// HKEY_CURRENT_USER\SOFTWARE\wenlox, as the program reads it at its start.
#pragma once

#include <string>

#include "platform/types.h"

namespace host::cli {

// The target, "connection"; empty when none is set, or a value longer than
// the program's buffer, which it does not take.
std::string TargetSetting();

// The data plan's values: with neither a cycle day nor a quota set there is
// no plan.
struct PlanSetting {
  DWORD cycleDay = 0;
  DWORD quotaMb = 0;
};
PlanSetting ReadPlanSetting();
inline bool IsSet(const PlanSetting& setting) {
  return setting.cycleDay != 0 || setting.quotaMb != 0;
}

}  // namespace host::cli
