// Buttons: push buttons, check boxes and radio buttons, automatic ones
// included. A tap presses the button while the stylus stays on it and
// clicks it when it is lifted there; so does Space while it has the focus.
// An automatic box or radio button takes its new state before the click
// reaches the parent as BN_CLICKED.
#include <algorithm>

#include "host/controls/control_groups.h"
#include "host/controls/control_paint.h"
#include "host/controls/control_state.h"
#include "host/controls/controls.h"
#include "host/controls/dialog_codes.h"
#include "host/drawing/round_shapes.h"
#include "platform/control_styles.h"

namespace host::controls {

namespace {

// Attached at WM_CREATE and looked up again through StateOf wherever it is needed; the code below
// copes with a null answer.
struct ButtonState {
  bool pushed = false;    // drawn pressed
  bool tracking = false;  // the stylus went down on it and is not lifted
  // Set by Space going down, cleared by its release or a change of focus, so a release whose key
  // down went to another window clicks nothing.
  bool spaceHeld = false;
  // Holds BST_CHECKED or BST_UNCHECKED; BM_SETCHECK folds other values into the second.
  WPARAM check = BST_UNCHECKED;
};

DWORD KindOf(HWND button) { return StyleOf(button) & BS_KIND_MASK; }

bool IsRadio(DWORD kind) { return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON; }
bool IsCheckBox(DWORD kind) { return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX; }

// Repaints on a real change alone, so repeated stylus moves or key repeats cost no painting. FALSE
// skips erasing, as the painters fill the whole client area themselves.
void SetPushed(HWND button, bool pushed) {
  ButtonState* state = StateOf<ButtonState>(button);
  if (!state || state->pushed == pushed) return;
  state->pushed = pushed;
  InvalidateRect(button, nullptr, FALSE);
}

void SetCheck(HWND button, WPARAM check) {
  ButtonState* state = StateOf<ButtonState>(button);
  if (!state || state->check == check) return;
  state->check = check;
  InvalidateRect(button, nullptr, FALSE);
}

// Checking an automatic radio button clears the others of its group.
void CheckRadioInGroup(HWND button) {
  // Only automatic radio buttons are cleared; others of the group keep their state. BM_SETCHECK
  // bypasses this loop and changes one button alone.
  for (HWND other : GroupOf(button)) {
    if (other != button && KindOf(other) == BS_AUTORADIOBUTTON) SetCheck(other, BST_UNCHECKED);
  }
  SetCheck(button, BST_CHECKED);
}

void Click(HWND button) {
  const DWORD kind = KindOf(button);
  if (kind == BS_AUTOCHECKBOX) {
    const ButtonState* state = StateOf<ButtonState>(button);
    // A checked box turns unchecked; otherwise BST_CHECKED is asked for, which SetCheck ignores
    // when there is no state.
    SetCheck(button, state && state->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
  } else if (kind == BS_AUTORADIOBUTTON) {
    CheckRadioInGroup(button);
  }
  // Stays last: the parent's handler may destroy the button, and nothing here uses it afterwards.
  Notify(button, BN_CLICKED);
}

RECT ClientOf(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return client;
}

// --- drawing ---

COLORREF TextColour(HWND button) {
  return GetSysColor((StyleOf(button) & WS_DISABLED) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
}

void PaintPushButton(HDC dc, HWND button, const ButtonState& state, const RECT& client) {
  const int scale = ScreenScale();
  const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
  // Pressing swaps the colours: the face takes the ink and the label the window colour, which
  // overrides the grey of a disabled button.
  const COLORREF face = state.pushed ? ink : GetSysColor(COLOR_BTNFACE);
  Fill(dc, client, face);
  Frame(dc, client, ink, GetFocus() == button ? 2 * scale : scale);
  Label(dc, FontOfControl(button), TextOf(button), client, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
        state.pushed ? GetSysColor(COLOR_WINDOW) : TextColour(button));
}

// The box or circle at the left, as high as a line of text.
RECT MarkBox(const RECT& client, int size) {
  // Centred vertically: in a client area from 0 to 20 a size of 12 gives top 4 and bottom 16.
  const int top = (client.top + client.bottom - size) / 2;
  return RECT{client.left, top, client.left + size, top + size};
}

// Draws one-pixel columns, each stroke pixels high, that fall and then climb one pixel per column.
// With size 12, stroke is 2 and the low point lies 3 above the box's bottom; the first loop covers
// x offsets 2 to 4, the second 4 to 9, ending 5 pixels higher.
void PaintCheckMark(HDC dc, const RECT& box, COLORREF ink) {
  const int size = box.right - box.left;
  const int stroke = std::max(2, size / 6);
  // Two strokes: down from the left third, then up to the top right.
  const int turnX = box.left + size * 2 / 5;
  const int bottom = box.bottom - size / 4;
  for (int x = box.left + size / 5; x <= turnX; ++x) {
    const int y = bottom - (turnX - x);
    Fill(dc, RECT{x, y - stroke, x + 1, y}, ink);
  }
  for (int x = turnX; x < box.right - size / 6; ++x) {
    const int y = bottom - (x - turnX);
    Fill(dc, RECT{x, y - stroke, x + 1, y}, ink);
  }
}

// A circle drawn row by row: its outline, and a dot inside when checked.
void PaintCircle(HDC dc, const RECT& box, COLORREF colour, int inset) {
  // The inset comes off both sides: a box 12 wide with inset 4 leaves a dot of diameter 4. An
  // inset of half the box or more draws nothing.
  const int diameter = box.right - box.left - 2 * inset;
  if (diameter <= 0) return;
  for (int row = 0; row < diameter; ++row) {
    const int half = DiscRowHalfWidth(diameter, row);
    const int centre = box.left + inset + diameter / 2;
    Fill(dc, RECT{centre - half, box.top + inset + row, centre + half, box.top + inset + row + 1},
         colour);
  }
}

void PaintMarkedButton(HDC dc, HWND button, const ButtonState& state, const RECT& client) {
  const int scale = ScreenScale();
  HFONT font = FontOfControl(button);
  const int size = std::min(LineHeight(font) - 2 * scale, client.bottom - client.top);
  const RECT box = MarkBox(client, size);
  const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
  const COLORREF paper = state.pushed ? GetSysColor(COLOR_BTNFACE) : GetSysColor(COLOR_WINDOW);
  Fill(dc, client, GetSysColor(COLOR_WINDOW));
  if (IsRadio(KindOf(button))) {
    // Order matters: the full ink disc goes first, the paper disc covers all but a rim one scale
    // unit thick, and the dot goes on top.
    PaintCircle(dc, box, ink, 0);
    PaintCircle(dc, box, paper, scale);
    if (state.check == BST_CHECKED) PaintCircle(dc, box, ink, size / 3);
  } else {
    Fill(dc, box, paper);
    Frame(dc, box, ink, scale);
    if (state.check == BST_CHECKED) PaintCheckMark(dc, box, ink);
  }
  RECT text{box.right + 4 * scale, client.top, client.right, client.bottom};
  const std::u16string label = TextOf(button);
  Label(dc, font, label, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE, TextColour(button));
  if (GetFocus() != button) return;
  RECT measured = text;
  HFONT previous = SelectObject(dc, font);
  // DT_CALCRECT draws nothing and fits the rectangle to the text, which needs the label's font
  // selected first. The dotted frame then follows the text, not the whole client width.
  DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &measured,
            DT_CALCRECT | DT_SINGLELINE);
  SelectObject(dc, previous);
  const int top = (client.top + client.bottom - (measured.bottom - measured.top)) / 2;
  DottedFrame(dc,
              RECT{text.left - scale, top, std::min(measured.right + scale, client.right),
                   top + measured.bottom - measured.top},
              ink);
}

void Paint(HWND button) {
  PAINTSTRUCT paint{};
  // BeginPaint and EndPaint run even without state, since they validate the window; otherwise
  // WM_PAINT would keep coming.
  HDC dc = BeginPaint(button, &paint);
  const ButtonState* state = StateOf<ButtonState>(button);
  const DWORD kind = KindOf(button);
  if (state && (IsRadio(kind) || IsCheckBox(kind))) {
    PaintMarkedButton(dc, button, *state, ClientOf(button));
  } else if (state) {
    PaintPushButton(dc, button, *state, ClientOf(button));
  }
  EndPaint(button, &paint);
}

// --- input ---

void OnStylusDown(HWND button) {
  // Focus goes first: gaining it sends WM_SETFOCUS, whose handler clears pushed and would undo a
  // press set earlier.
  SetFocus(button);
  if (ButtonState* state = StateOf<ButtonState>(button)) state->tracking = true;
  SetPushed(button, true);
}

void OnStylusMove(HWND button, LPARAM where) {
  const ButtonState* state = StateOf<ButtonState>(button);
  if (state && state->tracking) SetPushed(button, Contains(ClientOf(button), PointOf(where)));
}

void OnStylusUp(HWND button, LPARAM where) {
  ButtonState* state = StateOf<ButtonState>(button);
  if (!state || !state->tracking) return;
  // The press is ended before Click, so messages handled during the notification find no press
  // under way.
  state->tracking = false;
  SetPushed(button, false);
  if (Contains(ClientOf(button), PointOf(where))) Click(button);
}

void OnKey(HWND button, UINT message, WPARAM key) {
  ButtonState* state = StateOf<ButtonState>(button);
  if (!state || key != VK_SPACE) return;
  if (message == WM_KEYDOWN) {
    state->spaceHeld = true;
    SetPushed(button, true);
    return;
  }
  if (!state->spaceHeld) return;
  state->spaceHeld = false;
  SetPushed(button, false);
  Click(button);
}

LRESULT DialogCode(HWND button) {
  return IsRadio(KindOf(button)) ? DLGC_BUTTON | DLGC_RADIOBUTTON : DLGC_BUTTON;
}

}  // namespace

LRESULT ButtonProcedure(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      AttachState(button, ButtonState{});
      return 0;
    case WM_PAINT:
      Paint(button);
      return 0;
    case WM_LBUTTONDOWN:
      OnStylusDown(button);
      return 0;
    case WM_MOUSEMOVE:
      OnStylusMove(button, lParam);
      return 0;
    case WM_LBUTTONUP:
      OnStylusUp(button, lParam);
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
      OnKey(button, message, wParam);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // A focus change drops a Space press without clicking; tracking is left as it is.
      if (ButtonState* state = StateOf<ButtonState>(button)) state->spaceHeld = false;
      SetPushed(button, false);
      // Needed even when pushed did not change, as the focus mark does.
      InvalidateRect(button, nullptr, FALSE);
      return 0;
    case BM_GETCHECK: {
      const ButtonState* state = StateOf<ButtonState>(button);
      return state ? static_cast<LRESULT>(state->check) : 0;
    }
    case BM_SETCHECK:
      // Sets the state without BN_CLICKED; BST_INDETERMINATE, for one, is stored as unchecked.
      SetCheck(button, wParam == BST_CHECKED ? BST_CHECKED : BST_UNCHECKED);
      return 0;
    case BM_CLICK:
      // Acts like a finished tap, automatic state change included, without drawing the press.
      Click(button);
      return 0;
    case WM_GETDLGCODE:
      return DialogCode(button);
    case WM_SETTEXT: {
      const LRESULT answer = DefWindowProcW(button, message, wParam, lParam);
      InvalidateRect(button, nullptr, FALSE);
      return answer;
    }
    default:
      return DefWindowProcW(button, message, wParam, lParam);
  }
}

}  // namespace host::controls
