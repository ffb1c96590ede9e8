#include "app/commands.h"
#include "app/dispatch_rows.h"
#include "platform/shell_services.h"

namespace {

void OnClosePlanWarning(HWND, UINT) { ClosePlanWarning(); }

// The plan warning's Close button; its Disconnect button is connection/'s.
constexpr CommandRow kPlanWarningCommandRows[] = {
    {kCommandClosePlanWarning, OnClosePlanWarning},
};

}  // namespace

std::span<const CommandRow> PlanWarningCommandRows() { return kPlanWarningCommandRows; }
