// What the taskbar shows of a full-screen dialog: its caption after the
// start flag and, when it asked for one, the "ok" button at the right,
// which the device reports to the dialog as the command IDOK.
#include "host/drawing/screen.h"
#include "host/drawing/solid_fill.h"
#include "host/shell/shell_records.h"
#include "host/shell/taskbar.h"
#include "platform/control_messages.h"

namespace host {

namespace {

constexpr int kDoneWidth = 24;   // at scale 1
constexpr int kDoneHeight = 18;  // at scale 1
constexpr int kDoneMargin = 4;   // from the right edge, at scale 1
constexpr int kCaptionUnits = 64;

struct DoneButton {
  bool tracking = false;  // the stylus went down on it
  bool pressed = false;   // and is on it now
};

DoneButton done;

bool OnDoneButton(LPARAM where) {
  const RECT button = DoneButtonRect(ScreenWidth(), ScreenScale());
  const int x = static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(where)));
  const int y = static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(where)));
  return CurrentFullScreenDialog() && CurrentFullScreenDialog()->doneButton && x >= button.left &&
         x < button.right && y >= button.top && y < button.bottom;
}

void DrawText(HDC dc, LPCWSTR text, RECT area, UINT format, COLORREF colour) {
  const HFONT font = CreateTaskbarFont();
  const HFONT previous = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour);
  DrawTextW(dc, text, -1, &area, format | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, previous);
  DeleteObject(font);
}

}  // namespace

RECT DoneButtonRect(int screenWidth, int scale) {
  const int right = screenWidth - kDoneMargin * scale;
  const int top = (kTaskbarBaseHeight - kDoneHeight) * scale / 2;
  return RECT{right - kDoneWidth * scale, top, right, top + kDoneHeight * scale};
}

void PaintDialogCaption(HDC dc, const RECT& area) {
  const FullScreenDialog* dialog = CurrentFullScreenDialog();
  if (!dialog || area.right <= area.left) return;
  char16_t caption[kCaptionUnits] = {};
  GetWindowTextW(dialog->dialog, caption, kCaptionUnits);
  DrawText(dc, caption, area, DT_LEFT, GetSysColor(COLOR_CAPTIONTEXT));
}

// A white outline with "ok" in it; white with blue text while pressed.
int PaintDoneButton(HDC dc, const RECT& client) {
  const FullScreenDialog* dialog = CurrentFullScreenDialog();
  if (!dialog || !dialog->doneButton) return client.right;
  const int line = ScreenScale();
  const RECT button = DoneButtonRect(client.right - client.left, line);
  const COLORREF white = GetSysColor(COLOR_CAPTIONTEXT);
  const RECT sides[] = {
      {button.left + line, button.top, button.right - line, button.top + line},
      {button.left + line, button.bottom - line, button.right - line, button.bottom},
      {button.left, button.top + line, button.left + line, button.bottom - line},
      {button.right - line, button.top + line, button.right, button.bottom - line},
  };
  for (const RECT& side : sides) FillSolid(dc, side, white);
  if (done.pressed) {
    FillSolid(
        dc, RECT{button.left + line, button.top + line, button.right - line, button.bottom - line},
        white);
  }
  DrawText(dc, u"ok", button, DT_CENTER, done.pressed ? GetSysColor(COLOR_HIGHLIGHT) : white);
  return button.left;
}

void FollowDoneButton(HWND taskbar, UINT message, LPARAM where) {
  if (message == WM_LBUTTONDOWN) done.tracking = OnDoneButton(where);
  if (!done.tracking) return;
  const bool on = OnDoneButton(where);
  const bool lifted = message == WM_LBUTTONUP;
  const bool pressed = on && !lifted;
  if (pressed != done.pressed) {
    done.pressed = pressed;
    InvalidateRect(taskbar, nullptr, FALSE);
  }
  if (!lifted) return;
  done.tracking = false;
  if (on) {
    PostMessageW(CurrentFullScreenDialog()->dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  }
}

void ForgetDoneButton() { done = DoneButton{}; }

}  // namespace host
