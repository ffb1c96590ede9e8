// The taskbar's own bookkeeping, shared by the shell's files.
#pragma once

#include "platform/gdi.h"
#include "platform/windows.h"

namespace host {

// Forgets the taskbar's window at power-off (the window itself is gone).
void ForgetTaskbar();
// The taskbar's blue, lighter at the top, over the rectangle.
void PaintTaskbarGradient(HDC dc, const RECT& area);
// The taskbar's bold caption-coloured text; the caller deletes it.
HFONT CreateTaskbarFont();

// The caption of the current full-screen dialog, in the area clear of the
// windows that stand in the taskbar (the windows it owns); its "ok"
// button at the right of the taskbar, answering the button's left edge
// (the client's right edge when there is none); a press on the button,
// followed while it is held and lifted, sends the dialog IDOK. Forgetting
// the button also forgets where the caption was.
void PaintDialogCaption(HDC dc, const RECT& area);
int PaintDoneButton(HDC dc, const RECT& client);
// A window in the taskbar changed place: the caption, if there is one, is
// laid out again at the taskbar's next paint.
void LayOutCaptionAgain();
void FollowDoneButton(HWND taskbar, UINT message, LPARAM where);
void ForgetDoneButton();

// The menu bars of full-screen dialogs: their class, registered when the
// shell starts, and the dialogs forgotten at power-off.
void RegisterMenuBarClass();
void ForgetFullScreenDialogs();

}  // namespace host
