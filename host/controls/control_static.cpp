// Static texts: left-aligned, centred or right-aligned, wrapped at spaces,
// drawn over the parent's background; they never take the focus.
#include "host/controls/control_paint.h"
#include "host/controls/control_state.h"
#include "host/controls/controls.h"
#include "host/controls/dialog_codes.h"
#include "platform/control_styles.h"

namespace host::controls {

namespace {

constexpr DWORD kAlignmentMask = 0x000Fu;

UINT FormatOf(HWND label) {
  switch (StyleOf(label) & kAlignmentMask) {
    case SS_CENTER:
      return DT_CENTER | DT_WORDBREAK;
    case SS_RIGHT:
      return DT_RIGHT | DT_WORDBREAK;
    default:
      return DT_LEFT | DT_WORDBREAK;
  }
}

void Paint(HWND label) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(label, &paint);
  RECT client{};
  GetClientRect(label, &client);
  Label(dc, FontOfControl(label), TextOf(label), client, FormatOf(label),
        GetSysColor(COLOR_WINDOWTEXT));
  EndPaint(label, &paint);
}

// A new text is drawn over the parent's background, so the parent repaints
// what lies under the label (and the label with it).
void RepaintUnder(HWND label) {
  const windows::Window* record = windows::LookUpWindow(label);
  if (!record || !record->IsChild()) return;
  InvalidateRect(record->parent, &record->bounds, TRUE);
}

}  // namespace

LRESULT StaticProcedure(HWND label, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint(label);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_SETTEXT: {
      const LRESULT answer = DefWindowProcW(label, message, wParam, lParam);
      RepaintUnder(label);
      return answer;
    }
    default:
      return DefWindowProcW(label, message, wParam, lParam);
  }
}

}  // namespace host::controls
