// The settings dialog, dialog 105 of the resources: the counter choices,
// the tray icon, the position and the counter reset act at once; the
// target, hiding while offline and the language are taken at OK, which
// saves every setting.
#pragma once

#include "app/interface_text.h"
#include "platform/types.h"

inline constexpr WORD kSettingsDialog = 105;

// The template's controls.
inline constexpr int kOkButton = 1000;
inline constexpr int kTargetList = 1001;
inline constexpr int kHideOfflineBox = 1002;
inline constexpr int kOnlineRadio = 1003;
inline constexpr int kOfflineRadio = 1004;
inline constexpr int kUpperCounterButton = 1005;
inline constexpr int kLowerCounterButton = 1006;
inline constexpr int kResetButton = 1008;
inline constexpr int kPositionSlider = 1009;
inline constexpr int kLanguageList = 1010;
inline constexpr int kPositionLabel = 1011;
inline constexpr int kTargetLabel = 1012;
inline constexpr int kTrayIconBox = 1013;
inline constexpr int kAboutBox = 1018;

// How the dialog ends: OK, or a close request.
inline constexpr int kOkResult = 1000;
inline constexpr int kCloseResult = 16;

// The one text buffer of a message: the about text, a list item's text.
inline constexpr int kDialogTextUnits = 300;

BOOL SettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// A question of the settings' kind, owned by the page that asks it: Yes
// and No, the warning icon, the program's caption. True for Yes.
bool Confirmed(HWND dialog, TextKey question);

// WM_INITDIALOG, step by step in its order; answers TRUE.
BOOL InitSettingsDialog(HWND dialog);
// Fills the target list with the phonebook's entries; false when it stays
// empty.
bool FillTargetList(HWND dialog);
// Selects the last item of the target list whose text begins with `target`.
void PreselectTarget(HWND dialog);
// The two counter buttons show the choices of the state being edited.
void ShowCounterNames(HWND dialog);

// The counter menu: four submenus of three counters each; none when it
// cannot be built (whatever was made on the way is released).
HMENU BuildCounterMenu();
// Opens the counter menu on the button's top-left corner; the choice comes
// back to the dialog as the command of a counter.
void ShowCounterMenu(HWND dialog, HWND button);
