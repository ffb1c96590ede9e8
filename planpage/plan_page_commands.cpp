// The display window's command that opens the data plan's page: the Data
// plan item of the context menu and Ctrl+P.
#include "app/app_state.h"
#include "app/commands.h"
#include "app/dispatch_rows.h"
#include "planpage/plan_page.h"
#include "platform/dialogs.h"
#include "platform/resources.h"

namespace {

// The page's result is not used.
void OnDataPlan(HWND, UINT) {
  HRSRC resource = FindResourceW(appState.instance, MAKEINTRESOURCEW(kPlanPageDialog), RT_DIALOG);
  HGLOBAL loaded = LoadResource(appState.instance, resource);
  const auto* dialogTemplate = static_cast<LPCDLGTEMPLATEW>(LockResource(loaded));
  DialogBoxIndirectParamW(appState.instance, dialogTemplate, appState.mainWindow, PlanPageProc, 0);
}

constexpr CommandRow kPlanPageCommandRows[] = {
    {kCommandDataPlan, OnDataPlan},
};

}  // namespace

std::span<const CommandRow> PlanPageCommandRows() { return kPlanPageCommandRows; }
