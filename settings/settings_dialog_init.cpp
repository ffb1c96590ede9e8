// WM_INITDIALOG of the settings dialog, in its order: the full-screen page,
// the language list, the about text, the labels in the current language,
// the target list and its preselection, the check marks, the counter
// buttons for the online state, and the position slider.
#include "app/app_state.h"
#include "app/interface_text.h"
#include "platform/control_messages.h"
#include "platform/dialogs.h"
#include "platform/format.h"
#include "platform/shell_services.h"
#include "platform/windows.h"
#include "settings/settings_dialog.h"
#include "settings/taskbar_position.h"

namespace {

struct Label {
  int control;
  TextKey text;
};

constexpr Label kLabels[] = {
    {kTargetLabel, TextTarget},   {kHideOfflineBox, TextHideOffline},
    {kResetButton, TextReset},    {kOnlineRadio, TextOnline},
    {kOfflineRadio, TextOffline}, {kPositionLabel, TextTaskbarPosition},
    {kTrayIconBox, TextTrayIcon},
};

void FillLanguageList(HWND dialog) {
  const auto add = [dialog](TextKey text) {
    SendDlgItemMessageW(dialog, kLanguageList, CB_ADDSTRING, 0,
                        reinterpret_cast<LPARAM>(InterfaceText(text)));
  };
  add(TextLanguageEnglish);
  add(TextLanguageRussian);
  SendDlgItemMessageW(dialog, kLanguageList, CB_SETCURSEL, appState.settings.language != 0 ? 1 : 0,
                      0);
}

void ShowAbout(HWND dialog) {
  WCHAR text[kDialogTextUnits] = {};
  wsprintfW(text, InterfaceText(TextAbout), InterfaceText(TextBuildDate));
  SetDlgItemTextW(dialog, kAboutBox, text);
}

WPARAM CheckOf(bool checked) { return checked ? BST_CHECKED : BST_UNCHECKED; }

void SetCheckMarks(HWND dialog) {
  const Settings& settings = appState.settings;
  SendDlgItemMessageW(dialog, kHideOfflineBox, BM_SETCHECK, CheckOf(settings.hideOffline != 0), 0);
  SendDlgItemMessageW(dialog, kOnlineRadio, BM_SETCHECK, BST_CHECKED, 0);
  SendDlgItemMessageW(dialog, kTrayIconBox, BM_SETCHECK, CheckOf(settings.trayIcon != 0), 0);
}

// A slider position is a screen x coordinate, within the slider's own
// extent on the screen and the display's room in the taskbar.
void SetUpPositionSlider(HWND dialog) {
  RECT slider{};
  GetWindowRect(GetDlgItem(dialog, kPositionSlider), &slider);
  const PositionRange range = PositionRangeOf(slider);
  SendDlgItemMessageW(dialog, kPositionSlider, TBM_SETRANGEMIN, FALSE, range.minimum);
  SendDlgItemMessageW(dialog, kPositionSlider, TBM_SETRANGEMAX, FALSE, range.maximum);
  SendDlgItemMessageW(dialog, kPositionSlider, TBM_SETPOS, TRUE, appState.settings.taskbarX);
}

}  // namespace

BOOL InitSettingsDialog(HWND dialog) {
  LayOutFullScreenPage(dialog);
  FillLanguageList(dialog);
  ShowAbout(dialog);
  for (const Label& label : kLabels)
    SetDlgItemTextW(dialog, label.control, InterfaceText(label.text));
  FillTargetList(dialog);
  PreselectTarget(dialog);
  SetCheckMarks(dialog);
  appState.editOnline = 1;
  ShowCounterNames(dialog);
  SetUpPositionSlider(dialog);
  return TRUE;
}
