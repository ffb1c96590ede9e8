// Edit boxes. The multi-line read-only one of dialog 105: the text wrapped
// at spaces and aligned by the style, with a vertical scroll bar that the
// stylus and the Up and Down keys move line by line. The single-line one
// that takes typing, with its caret drawn while it has the focus
// (edit_field.h); it does not scroll sideways, so it is made wide enough
// for the text its limit allows. A disabled box draws its text grey.
#include <algorithm>

#include "host/controls/control_paint.h"
#include "host/controls/control_state.h"
#include "host/controls/controls.h"
#include "host/controls/dialog_codes.h"
#include "host/controls/edit_field.h"
#include "host/controls/scroll_bar.h"
#include "platform/control_styles.h"

namespace host::controls {

namespace {

constexpr DWORD kAlignmentMask = 0x0003u;

struct EditState {
  int first = 0;  // the first line shown
  ScrollDrag drag;
  EditField field;
};

struct EditLayout {
  RECT client{};
  RECT text{};  // where the lines show
  RECT bar{};   // empty without WS_VSCROLL
};

EditLayout LayOut(HWND edit) {
  const int scale = ScreenScale();
  const DWORD style = StyleOf(edit);
  EditLayout layout;
  GetClientRect(edit, &layout.client);
  RECT inside = (style & WS_BORDER) ? Inset(layout.client, scale) : layout.client;
  if (style & WS_VSCROLL) {
    layout.bar = RECT{inside.right - ScrollBarWidth(), inside.top, inside.right, inside.bottom};
    inside.right = layout.bar.left;
  }
  layout.text = Inset(inside, 2 * scale);
  return layout;
}

UINT FormatOf(HWND edit) {
  const DWORD style = StyleOf(edit);
  const UINT lines = (style & ES_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER;
  switch (style & kAlignmentMask) {
    case ES_CENTER:
      return DT_CENTER | DT_NOPREFIX | lines;
    case ES_RIGHT:
      return DT_RIGHT | DT_NOPREFIX | lines;
    default:
      return DT_LEFT | DT_NOPREFIX | lines;
  }
}

ScrollLines LinesOf(HWND edit, const EditLayout& layout) {
  HFONT font = FontOfControl(edit);
  const int lineHeight = std::max(1, LineHeight(font));
  const std::u16string text = TextOf(edit);
  HDC measuring = CreateCompatibleDC(HDC{});
  HFONT previous = SelectObject(measuring, font);
  RECT wrapped{0, 0, layout.text.right - layout.text.left, 0};
  const int height = DrawTextW(measuring, text.c_str(), static_cast<int>(text.size()), &wrapped,
                               FormatOf(edit) | DT_CALCRECT);
  SelectObject(measuring, previous);
  DeleteDC(measuring);
  const EditState* state = StateOf<EditState>(edit);
  return ScrollLines{height / lineHeight,
                     std::max(1, (layout.text.bottom - layout.text.top) / lineHeight),
                     state ? state->first : 0};
}

COLORREF InkOf(HWND edit) {
  return GetSysColor((StyleOf(edit) & WS_DISABLED) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
}

// The lines from the first one shown, drawn in a bitmap of the text area so
// that the lines scrolled away leave no trace outside it.
void PaintLines(HDC dc, HWND edit, const EditLayout& layout, int first) {
  const int width = layout.text.right - layout.text.left;
  const int height = layout.text.bottom - layout.text.top;
  if (width <= 0 || height <= 0) return;
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
  HBITMAP previous = SelectObject(memory, bitmap);
  Fill(memory, RECT{0, 0, width, height}, GetSysColor(COLOR_WINDOW));
  HFONT font = FontOfControl(edit);
  const RECT lines{0, -first * LineHeight(font), width, height};
  Label(memory, font, TextOf(edit), lines, FormatOf(edit), InkOf(edit));
  BitBlt(dc, layout.text.left, layout.text.top, width, height, memory, 0, 0, SRCCOPY);
  SelectObject(memory, previous);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

// The one line from where the alignment puts it, and the caret in it.
void PaintField(HDC dc, HWND edit, const EditLayout& layout) {
  HFONT font = FontOfControl(edit);
  RECT line = layout.text;
  line.left = LineOrigin(edit, font, layout.text);
  Label(dc, font, TextOf(edit), line, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX,
        InkOf(edit));
  const EditState* state = StateOf<EditState>(edit);
  if (state && GetFocus() == edit) {
    PaintCaret(dc, font, CaretX(edit, state->field, font, layout.text), layout.text);
  }
}

void Paint(HWND edit) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(edit, &paint);
  const EditLayout layout = LayOut(edit);
  const ScrollLines lines = LinesOf(edit, layout);
  Fill(dc, layout.client, GetSysColor(COLOR_WINDOW));
  if (TakesTyping(edit)) {
    PaintField(dc, edit, layout);
  } else {
    PaintLines(dc, edit, layout, lines.first);
  }
  if (StyleOf(edit) & WS_BORDER) {
    Frame(dc, layout.client, GetSysColor(COLOR_WINDOWTEXT),
          GetFocus() == edit ? 2 * ScreenScale() : ScreenScale());
  }
  if (layout.bar.right > layout.bar.left) {
    PaintScrollBar(dc, LayOutScrollBar(layout.bar, lines), lines);
  }
  EndPaint(edit, &paint);
}

void ShowFrom(HWND edit, int first) {
  EditState* state = StateOf<EditState>(edit);
  if (!state || state->first == first) return;
  state->first = first;
  InvalidateRect(edit, nullptr, FALSE);
}

void PlaceCaret(HWND edit, POINT point) {
  EditState* state = StateOf<EditState>(edit);
  if (!state) return;
  state->field.caret = CaretNearest(edit, FontOfControl(edit), LayOut(edit).text, point.x);
  InvalidateRect(edit, nullptr, FALSE);
}

void OnStylus(HWND edit, UINT message, LPARAM where) {
  if (message == WM_LBUTTONDOWN) SetFocus(edit);
  const POINT point = PointOf(where);
  if (TakesTyping(edit)) {
    if (message == WM_LBUTTONDOWN) PlaceCaret(edit, point);
    return;
  }
  const EditLayout layout = LayOut(edit);
  EditState* state = StateOf<EditState>(edit);
  if (!state || layout.bar.right <= layout.bar.left) return;
  if (message == WM_LBUTTONDOWN && !Contains(layout.bar, point)) return;
  const ScrollLines lines = LinesOf(edit, layout);
  ShowFrom(edit,
           FollowStylus(LayOutScrollBar(layout.bar, lines), lines, message, point, &state->drag));
}

// What typing changed is shown, then told.
void Changed(HWND edit, bool changed) {
  InvalidateRect(edit, nullptr, FALSE);
  if (changed) Notify(edit, EN_CHANGE);
}

void OnKey(HWND edit, WPARAM key) {
  EditState* state = StateOf<EditState>(edit);
  if (state && TakesTyping(edit)) {
    Changed(edit, EditKey(edit, state->field, key));
    return;
  }
  if (key != VK_UP && key != VK_DOWN) return;
  ShowFrom(edit, ScrolledBy(LinesOf(edit, LayOut(edit)), key == VK_UP ? -1 : 1));
}

void OnCharacter(HWND edit, WPARAM unit) {
  EditState* state = StateOf<EditState>(edit);
  if (!state || !TakesTyping(edit)) return;
  Changed(edit, TypeAtCaret(edit, state->field, static_cast<char16_t>(unit)));
}

// A new text puts the caret after it, where typing goes on; a single-line
// box tells the change as typing does.
LRESULT SetText(HWND edit, WPARAM wParam, LPARAM lParam) {
  const LRESULT answer = DefWindowProcW(edit, WM_SETTEXT, wParam, lParam);
  if (EditState* state = StateOf<EditState>(edit)) {
    state->first = 0;
    state->field.caret = TextOf(edit).size();
  }
  Changed(edit, (StyleOf(edit) & ES_MULTILINE) == 0);
  return answer;
}

void LimitText(HWND edit, WPARAM limit) {
  if (EditState* state = StateOf<EditState>(edit)) state->field.limit = limit;
}

}  // namespace

LRESULT EditProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      AttachState(edit, EditState{});
      return 0;
    case WM_PAINT:
      Paint(edit);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
      OnStylus(edit, message, lParam);
      return 0;
    case WM_KEYDOWN:
      OnKey(edit, wParam);
      return 0;
    case WM_CHAR:
      OnCharacter(edit, wParam);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
      InvalidateRect(edit, nullptr, FALSE);
      return 0;
    case WM_GETDLGCODE:
      return TakesTyping(edit) ? DLGC_WANTARROWS | DLGC_WANTCHARS : DLGC_WANTARROWS;
    case WM_SETTEXT:
      return SetText(edit, wParam, lParam);
    case EM_LIMITTEXT:
      LimitText(edit, wParam);
      return 0;
    default:
      return DefWindowProcW(edit, message, wParam, lParam);
  }
}

}  // namespace host::controls
