// What the taskbar shows of a full-screen dialog: its caption after the
// start flag and, when it asked for one, the "ok" button at the right,
// which the device reports to the dialog as the command IDOK.
//
// Windows that stand in the taskbar (the program's display) copy the
// taskbar's pixels beside them as their background, so the caption keeps
// clear of them and of a gap around them: a caption's letters there would
// become lines across their background. When the caption's place changes
// (it comes, moves or goes), they are painted anew over the taskbar as it
// is now.
#include <algorithm>
#include <vector>

#include "host/drawing/screen.h"
#include "host/drawing/solid_fill.h"
#include "host/shell/shell_records.h"
#include "host/shell/taskbar.h"
#include "host/windowing/device_windows.h"
#include "platform/control_messages.h"

namespace host {

namespace {

constexpr int kDoneWidth = 24;   // at scale 1
constexpr int kDoneHeight = 18;  // at scale 1
constexpr int kDoneMargin = 4;   // from the right edge, at scale 1
constexpr int kCaptionUnits = 64;
constexpr int kCaptionGap = 4;  // between the caption and a window in the taskbar, at scale 1

struct DoneButton {
  bool tracking = false;  // the stylus went down on it
  bool pressed = false;   // and is on it now
};

DoneButton done;
RECT captionPlace{};  // where the caption was last painted; empty while there is none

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

namespace {

struct Span {
  int left = 0;
  int right = 0;
};

// The parts of the area's width clear of the windows that stand in the
// taskbar and their gaps.
std::vector<Span> ClearSpans(const RECT& area) {
  std::vector<Span> spans{{area.left, area.right}};
  const int gap = kCaptionGap * ScreenScale();
  for (HWND standing : OwnedWindows(TaskbarWindow())) {
    RECT place{};
    GetWindowRect(standing, &place);
    if (place.top >= area.bottom || place.bottom <= area.top) continue;
    std::vector<Span> kept;
    for (const Span& span : spans) {
      if (place.left - gap > span.left)
        kept.push_back({span.left, std::min(span.right, place.left - gap)});
      if (place.right + gap < span.right)
        kept.push_back({std::max(span.left, place.right + gap), span.right});
    }
    spans = kept;
  }
  return spans;
}

// The first clear part that holds the whole caption, else the widest.
RECT CaptionPlace(HDC dc, LPCWSTR caption, const RECT& area) {
  RECT measured = area;
  const HFONT font = CreateTaskbarFont();
  const HFONT previous = SelectObject(dc, font);
  DrawTextW(dc, caption, -1, &measured, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
  SelectObject(dc, previous);
  DeleteObject(font);
  const int width = measured.right - measured.left;
  Span chosen{};
  for (const Span& span : ClearSpans(area)) {
    if (span.right - span.left >= width) {
      chosen = span;
      break;
    }
    if (span.right - span.left > chosen.right - chosen.left) chosen = span;
  }
  return RECT{chosen.left, area.top, chosen.right, area.bottom};
}

bool SamePlace(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

void RepaintStandingWindows() {
  for (HWND standing : OwnedWindows(TaskbarWindow())) InvalidateRect(standing, nullptr, FALSE);
}

}  // namespace

void PaintDialogCaption(HDC dc, const RECT& area) {
  const FullScreenDialog* dialog = CurrentFullScreenDialog();
  char16_t caption[kCaptionUnits] = {};
  if (dialog) GetWindowTextW(dialog->dialog, caption, kCaptionUnits);
  const RECT place = dialog && area.right > area.left ? CaptionPlace(dc, caption, area) : RECT{};
  if (!SamePlace(place, captionPlace)) {
    captionPlace = place;
    RepaintStandingWindows();
  }
  if (place.right <= place.left) return;
  DrawText(dc, caption, place, DT_LEFT, GetSysColor(COLOR_CAPTIONTEXT));
}

void LayOutCaptionAgain() {
  if (CurrentFullScreenDialog() && TaskbarWindow() != HWND{}) {
    InvalidateRect(TaskbarWindow(), nullptr, FALSE);
  }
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

void ForgetDoneButton() {
  done = DoneButton{};
  captionPlace = RECT{};
}

}  // namespace host
