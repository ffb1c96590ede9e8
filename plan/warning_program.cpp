/*
 * Launches the configured program with the plan's current figures, and keeps the latest attempt's
 * outcome in the plan state to decide whether a failure is logged.
 */
#include "plan/warning_program.h"

#include "app/app_state.h"
#include "app/log.h"
#include "plan/plan.h"
#include "platform/format.h"
#include "platform/processes.h"

namespace {

// The longest result takes 34 units: 11 for %d, 10 for each %u, two spaces and the terminator.
constexpr int kArgumentUnits = 40;

}  // namespace

void StartWarningProgram(int percent) {
  const Settings& settings = appState.settings;
  if (settings.onWarn[0] == 0) return;
  WCHAR arguments[kArgumentUnits];
  wsprintfW(arguments, u"%d %u %u", percent, PlanUsedKb(), PlanQuotaKb());
  PROCESS_INFORMATION started{};
  PlanState& plan = appState.plan;
  // Read before the next assignment overwrites it.
  const bool failedBefore = plan.warningProgramFailed;
  plan.warningProgramFailed = CreateProcessW(settings.onWarn, arguments, nullptr, nullptr, FALSE, 0,
                                             nullptr, nullptr, nullptr, &started) == FALSE;
  if (!plan.warningProgramFailed) {
    // Closing the handles leaves the program running.
    CloseHandle(started.hProcess);
    CloseHandle(started.hThread);
    return;
  }
  const INT reason = static_cast<INT>(GetLastError());
  if (!failedBefore) ReportEvent(u"onwarn not started", reason);
}
