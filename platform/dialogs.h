// Dialog boxes made from templates, and the items inside them.
//
// A dialog is a window of the device's dialog class with one child window
// per control of its template, in template order, which is also the order
// in which Tab moves the focus. Its procedure answers TRUE for a message it
// handled and FALSE for one that the dialog manager should handle as it
// always does.
#pragma once

#include "platform/types.h"

using DLGPROC = BOOL (*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// A dialog template in the device's binary layout, as LockResource hands it
// out; the program passes it on without reading inside.
struct DLGTEMPLATE;
using LPCDLGTEMPLATEW = const DLGTEMPLATE*;

inline constexpr DWORD ERROR_CONTROL_ID_NOT_FOUND = 1421;

// Makes the dialog and its controls, disables the owner, sends WM_INITDIALOG
// (wParam the first tab stop, lParam `initParam`; TRUE gives that control the
// focus), shows the dialog and dispatches every window's messages, timers and
// paints included, until EndDialog. Answers EndDialog's result; 0 when the
// dialog went away without it (its owner destroyed, a quit message, which is
// passed on); -1 when it could not be made.
int DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner,
                            DLGPROC procedure, LPARAM initParam);
// Ends the modal dialog with `result` once the message being handled returns.
BOOL EndDialog(HWND dialog, int result);

// The dialog base units of the device's dialog font, in pixels: the
// average character width in the low word, the height in the high word. A
// template's x and width are in quarters of the first, its y and height in
// eighths of the second.
LONG GetDialogBaseUnits();

// The control with this id; none (ERROR_CONTROL_ID_NOT_FOUND) when the
// dialog has no such control.
HWND GetDlgItem(HWND dialog, int id);
BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
// Copies at most maxCount - 1 units of the control's text and a terminator;
// answers the units copied without the terminator.
UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int maxCount);
// The control's text as a number: spaces before it are passed over, and
// it ends at the first unit that is no digit. `translated`, when given,
// says whether there was a number (no digit, or one beyond 32 bits, gives
// 0 and FALSE); with `isSigned` a '-' may stand before the digits.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
// Sets the control's text to the number, in decimal (with `isSigned`, as a
// signed value).
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
