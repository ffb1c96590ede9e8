#include "settings/settings_dialog.h"

#include "app/app_state.h"
#include "app/interface_text.h"
#include "platform/control_messages.h"
#include "platform/dialogs.h"
#include "platform/shell_services.h"
#include "platform/windows.h"
#include "settings/settings_store.h"
#include "traffic/counter_reset.h"
#include "traffic/counters.h"
#include "ui/display_geometry.h"

namespace {

using DialogMessageHandler = BOOL (*)(HWND dialog, WPARAM wParam, LPARAM lParam);
using DialogCommandHandler = BOOL (*)(HWND dialog, HWND control);

struct DialogMessageRow {
  UINT message;
  DialogMessageHandler handler;
};

struct DialogCommandRow {
  UINT command;
  DialogCommandHandler handler;
};

// The counter choice that the counter menu changes, and the button that
// shows it.
struct CounterChoice {
  BYTE upperLine;
  BYTE online;
  CounterId Settings::*field;
  int button;
};

constexpr CounterChoice kCounterChoices[] = {
    {1, 1, &Settings::upperOnline, kUpperCounterButton},
    {1, 0, &Settings::upperOffline, kUpperCounterButton},
    {0, 1, &Settings::lowerOnline, kLowerCounterButton},
    {0, 0, &Settings::lowerOffline, kLowerCounterButton},
};

const CounterChoice& ChoiceOf(BYTE editLine, BYTE editOnline) {
  for (const CounterChoice& choice : kCounterChoices) {
    if (choice.upperLine == (editLine != 0) && choice.online == (editOnline != 0)) return choice;
  }
  return kCounterChoices[0];
}

// A counter without a name gives its button an empty text.
void ShowCounter(HWND dialog, const CounterChoice& choice) {
  LPCWSTR name = CounterName(appState.settings.*choice.field);
  SetDlgItemTextW(dialog, choice.button, name ? name : u"");
}

// Takes the target, hiding while offline and the language, saves every
// setting and ends; a failed save is told by the store and ends it too.
BOOL OnOk(HWND dialog, HWND) {
  Settings& settings = appState.settings;
  GetDlgItemTextW(dialog, kTargetList, settings.target, kTargetUnits);
  settings.hideOffline =
      SendDlgItemMessageW(dialog, kHideOfflineBox, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
  settings.language =
      static_cast<INT>(SendDlgItemMessageW(dialog, kLanguageList, CB_GETCURSEL, 0, 0));
  SaveSettings();
  EndDialog(dialog, kOkResult);
  return TRUE;
}

// Nothing is taken and nothing saved.
BOOL CloseRequest(HWND dialog) {
  EndDialog(dialog, kCloseResult);
  return TRUE;
}

BOOL OnCancel(HWND dialog, HWND) { return CloseRequest(dialog); }

BOOL EditChoices(HWND dialog, BYTE online) {
  appState.editOnline = online;
  ShowCounterNames(dialog);
  return FALSE;
}

BOOL OnOnlineChoices(HWND dialog, HWND) { return EditChoices(dialog, 1); }
BOOL OnOfflineChoices(HWND dialog, HWND) { return EditChoices(dialog, 0); }

BOOL OnUpperCounter(HWND dialog, HWND button) {
  appState.editLine = 1;
  ShowCounterMenu(dialog, button);
  return FALSE;
}

BOOL OnLowerCounter(HWND dialog, HWND button) {
  appState.editLine = 0;
  ShowCounterMenu(dialog, button);
  return FALSE;
}

BOOL OnReset(HWND dialog, HWND) {
  if (Confirmed(dialog, TextClearCounters)) ResetCounters();
  return FALSE;
}

// Switching the icon off asks first, since only a second start of the
// program brings it back; No leaves the box, the setting and the icon on.
BOOL OnTrayBox(HWND dialog, HWND) {
  if (SendDlgItemMessageW(dialog, kTrayIconBox, BM_GETCHECK, 0, 0) == BST_CHECKED) {
    appState.settings.trayIcon = 1;
    SetTrayIcon(true);
    return FALSE;
  }
  if (Confirmed(dialog, TextRestoreTrayWarning)) {
    appState.settings.trayIcon = 0;
    SetTrayIcon(false);
    return FALSE;
  }
  SendDlgItemMessageW(dialog, kTrayIconBox, BM_SETCHECK, BST_CHECKED, 0);
  return FALSE;
}

BOOL OnCounterChosen(HWND dialog, CounterId counter) {
  const CounterChoice& choice = ChoiceOf(appState.editLine, appState.editOnline);
  appState.settings.*choice.field = counter;
  ShowCounter(dialog, choice);
  return FALSE;
}

// The taskbar's "ok" (IDOK) confirms as OK does; Escape (IDCANCEL) is the
// close request.
constexpr DialogCommandRow kCommandRows[] = {
    {kOkButton, OnOk},
    {IDOK, OnOk},
    {IDCANCEL, OnCancel},
    {kOnlineRadio, OnOnlineChoices},
    {kOfflineRadio, OnOfflineChoices},
    {kUpperCounterButton, OnUpperCounter},
    {kLowerCounterButton, OnLowerCounter},
    {kResetButton, OnReset},
    {kTrayIconBox, OnTrayBox},
};

BOOL OnInitDialog(HWND dialog, WPARAM, LPARAM) { return InitSettingsDialog(dialog); }

// The command is the low word; the notification in the high word is not
// looked at. The counter menu's commands are the counters' identifiers.
BOOL OnCommand(HWND dialog, WPARAM wParam, LPARAM lParam) {
  const UINT command = LOWORD(wParam);
  const HWND control = static_cast<HWND>(static_cast<DWORD>(lParam));
  for (const DialogCommandRow& row : kCommandRows) {
    if (row.command == command) return row.handler(dialog, control);
  }
  if (command >= kFirstCounterId && command <= kLastCounterId) {
    return OnCounterChosen(dialog, command);
  }
  return FALSE;
}

// The slider's position is a screen x; the high word carries it only while
// the thumb is dragged and when it is let go (0 otherwise: nothing moves).
BOOL OnPositionSlider(HWND, WPARAM wParam, LPARAM) {
  const INT position = HIWORD(wParam);
  if (position == 0) return FALSE;
  appState.settings.taskbarX = position;
  const int scale = appState.scale;
  SetWindowPos(appState.mainWindow, HWND_TOPMOST, position, 0, kDisplayWidth * scale,
               kDisplayHeight * scale, SWP_NOSIZE | SWP_SHOWWINDOW);
  return FALSE;
}

BOOL OnClose(HWND dialog, WPARAM, LPARAM) { return CloseRequest(dialog); }

constexpr DialogMessageRow kMessageRows[] = {
    {WM_INITDIALOG, OnInitDialog},
    {WM_COMMAND, OnCommand},
    {WM_HSCROLL, OnPositionSlider},
    {WM_CLOSE, OnClose},
};

}  // namespace

bool Confirmed(HWND dialog, TextKey question) {
  return MessageBoxW(dialog, InterfaceText(question), InterfaceText(TextCaption),
                     MB_YESNO | MB_ICONWARNING) == IDYES;
}

void ShowCounterNames(HWND dialog) {
  ShowCounter(dialog, ChoiceOf(1, appState.editOnline));
  ShowCounter(dialog, ChoiceOf(0, appState.editOnline));
}

BOOL SettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  for (const DialogMessageRow& row : kMessageRows) {
    if (row.message == message) return row.handler(dialog, wParam, lParam);
  }
  return FALSE;
}
