// The display window's command that opens the settings dialog: the
// Settings item of the context menu and Ctrl+A.
#include "app/app_state.h"
#include "app/commands.h"
#include "app/dispatch_rows.h"
#include "platform/dialogs.h"
#include "platform/resources.h"
#include "settings/settings_dialog.h"

namespace {

// The dialog's result is not used.
void OnSettings(HWND, UINT) {
  HRSRC resource = FindResourceW(appState.instance, MAKEINTRESOURCEW(kSettingsDialog), RT_DIALOG);
  HGLOBAL loaded = LoadResource(appState.instance, resource);
  const auto* dialogTemplate = static_cast<LPCDLGTEMPLATEW>(LockResource(loaded));
  DialogBoxIndirectParamW(appState.instance, dialogTemplate, appState.mainWindow,
                          SettingsDialogProc, 0);
}

constexpr CommandRow kSettingsCommandRows[] = {
    {kCommandSettings, OnSettings},
};

}  // namespace

std::span<const CommandRow> SettingsCommandRows() { return kSettingsCommandRows; }
