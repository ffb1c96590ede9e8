// Modal dialogs: the dialog class, DialogBoxIndirectParamW, EndDialog, and
// the class's own handling of what the program's dialog procedure leaves to
// it.
//
// The dialog is a window of the class "Dialog" with a child per control of
// its template. Its nested loop dispatches every window's messages (the
// owner's ticks and paints go on) until EndDialog, until the dialog is
// destroyed (with its owner, for one), or until a quit message comes.
#include "host/controls/control_paint.h"
#include "host/controls/control_state.h"
#include "host/controls/dialog_codes.h"
#include "host/dialogs/dialog_navigation.h"
#include "host/dialogs/dialog_units.h"
#include "host/dialogs/dialogs.h"
#include "host/resources/dialog_template.h"
#include "host/resources/modules.h"
#include "host/windowing/device_windows.h"
#include "host/windowing/modal_loop.h"
#include "platform/control_messages.h"
#include "platform/dialogs.h"

namespace host::dialogs {

namespace {

// The device reads a template without being told its size: its last
// control ends it. One in a loaded resource is read no further than the
// resource; one that the caller made in its own memory is the caller's to
// make whole.
constexpr std::size_t kLongestTemplate = 0x10000;

std::size_t TemplateBytes(LPCDLGTEMPLATEW dialogTemplate) {
  const std::size_t inResource = ResourceBytesFrom(dialogTemplate);
  return inResource != 0 ? inResource : kLongestTemplate;
}

// What the loop waits for; it lives in DialogBoxIndirectParamW's frame, so
// that it outlives the dialog's window.
struct ModalRun {
  bool done = false;
  int result = 0;
};

struct DialogState {
  DLGPROC procedure = nullptr;
  ModalRun* run = nullptr;
  HFONT font{};
};

struct Creation {
  DLGPROC procedure;
  ModalRun* run;
  const DialogTemplate* dialog;
};

void PaintBackground(HWND dialog) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(dialog, &paint);
  controls::Fill(dc, paint.rcPaint, GetSysColor(COLOR_WINDOW));
  EndPaint(dialog, &paint);
}

void Attach(HWND dialog, LPARAM creation) {
  const auto* create = reinterpret_cast<const CREATESTRUCTW*>(creation);
  const auto* made = static_cast<const Creation*>(create->lpCreateParams);
  const LOGFONTW font = FontOf(*made->dialog);
  controls::AttachState(dialog,
                        DialogState{made->procedure, made->run, CreateFontIndirectW(&font)});
}

void Detach(HWND dialog) {
  DialogState* state = controls::StateOf<DialogState>(dialog);
  if (!state) return;
  state->run->done = true;
  DeleteObject(state->font);
  state->font = HFONT{};
}

// What the device's dialog manager does with a message that the dialog's
// procedure did not handle. A close request becomes the command IDCANCEL;
// it never destroys the dialog by itself.
LRESULT DefaultHandling(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      PaintBackground(dialog);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_GETFONT: {
      const DialogState* state = controls::StateOf<DialogState>(dialog);
      return state ? static_cast<LRESULT>(state->font) : 0;
    }
    case WM_CLOSE:
      SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                   controls::AsLParam(ItemOf(dialog, IDCANCEL)));
      return 0;
    default:
      return DefWindowProcW(dialog, message, wParam, lParam);
  }
}

LRESULT DialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    Attach(dialog, lParam);
    return 0;
  }
  const DialogState* state = controls::StateOf<DialogState>(dialog);
  DLGPROC procedure = state ? state->procedure : nullptr;
  if (message == WM_DESTROY) Detach(dialog);
  if (procedure) {
    const BOOL handled = procedure(dialog, message, wParam, lParam);
    if (handled || message == WM_INITDIALOG) return handled;
  }
  return DefaultHandling(dialog, message, wParam, lParam);
}

HWND CreateDialogWindow(HINSTANCE instance, const DialogTemplate& dialog, HWND owner,
                        const Creation& creation) {
  const BaseUnits units = BaseUnitsOf(dialog);
  const RECT bounds = ToPixels(units, dialog.x, dialog.y, dialog.width, dialog.height);
  return CreateWindowExW(dialog.exStyle, kDialogClass, dialog.caption.c_str(),
                         dialog.style & ~WS_VISIBLE, bounds.left, bounds.top,
                         bounds.right - bounds.left, bounds.bottom - bounds.top, owner, HMENU{},
                         instance, const_cast<Creation*>(&creation));
}

bool CreateControls(HWND window, HINSTANCE instance, const DialogTemplate& dialog) {
  const BaseUnits units = BaseUnitsOf(dialog);
  for (const DialogControl& control : dialog.controls) {
    const RECT bounds = ToPixels(units, control.x, control.y, control.width, control.height);
    HWND made = CreateWindowExW(control.exStyle, control.className.c_str(), control.text.c_str(),
                                control.style | WS_CHILD, bounds.left, bounds.top,
                                bounds.right - bounds.left, bounds.bottom - bounds.top, window,
                                static_cast<HMENU>(control.id), instance, nullptr);
    if (made == HWND{}) return false;
  }
  return true;
}

// The dialog, its controls and WM_INITDIALOG; none when a part could not
// be made.
HWND MakeDialog(HINSTANCE instance, const DialogTemplate& dialog, HWND owner, DLGPROC procedure,
                LPARAM initParam, ModalRun* run) {
  const Creation creation{procedure, run, &dialog};
  HWND window = CreateDialogWindow(instance, dialog, owner, creation);
  if (window == HWND{}) return HWND{};
  if (!CreateControls(window, instance, dialog)) {
    DestroyWindow(window);
    return HWND{};
  }
  const auto firstTabStop = static_cast<WPARAM>(FirstTabStop(window));
  if (SendMessageW(window, WM_INITDIALOG, firstTabStop, initParam) && IsWindow(window)) {
    HWND focus = FirstTabStop(window);
    if (focus != HWND{}) SetFocus(focus);
  }
  return window;
}

// Ending the program closes the dialog as its close request does; one whose
// procedure does not end it then ends with IDCANCEL all the same.
void EndAsClosed(HWND dialog, ModalRun* run) {
  if (IsWindow(dialog)) SendMessageW(dialog, WM_CLOSE, 0, 0);
  if (run->done) return;
  run->result = IDCANCEL;
  run->done = true;
}

}  // namespace

}  // namespace host::dialogs

namespace host {

void RegisterDialogClass() { RegisterDeviceClass(kDialogClass, dialogs::DialogProcedure); }

}  // namespace host

int DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner,
                            DLGPROC procedure, LPARAM initParam) {
  host::DialogTemplate dialog;
  if (dialogTemplate == nullptr ||
      !host::ParseDialogTemplate(dialogTemplate, host::dialogs::TemplateBytes(dialogTemplate),
                                 &dialog)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  if (owner != HWND{} && !host::windows::FindWindowRecord(owner)) return -1;
  host::dialogs::ModalRun run;
  host::ModalOwner ownership(owner);
  HWND window = host::dialogs::MakeDialog(instance, dialog, owner, procedure, initParam, &run);
  if (window == HWND{}) return -1;
  if (!run.done) {
    ShowWindow(window, SW_SHOW);
    host::RunModalLoop(
        run.done, host::CancelAs{[window, &run] { host::dialogs::EndAsClosed(window, &run); }}, {},
        [window](const MSG& message) { return host::dialogs::TakeDialogKey(window, message); });
  }
  if (IsWindow(window)) DestroyWindow(window);
  return run.result;
}

BOOL EndDialog(HWND dialog, int result) {
  auto* state = host::controls::StateOf<host::dialogs::DialogState>(dialog);
  if (!state) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  state->run->result = result;
  state->run->done = true;
  return TRUE;
}
