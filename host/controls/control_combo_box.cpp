// Combo boxes: a drop-down list (CBS_DROPDOWNLIST), whose field shows the
// selected item, and a drop-down with an edit field (CBS_DROPDOWN), whose
// field takes typing. A tap (on the arrow, for the one with the field)
// drops the list down; Up and Down change the selection in place.
// Typing clears the selection: CB_GETCURSEL then answers CB_ERR.
#include <algorithm>

#include "host/controls/combo_box.h"
#include "host/controls/control_paint.h"
#include "host/controls/control_state.h"
#include "host/controls/controls.h"
#include "host/controls/dialog_codes.h"
#include "platform/control_styles.h"

namespace host::controls {

namespace {

constexpr int kArrowWidth = 13;  // at scale 1

// A kind other than CBS_DROPDOWN is treated as the one without typing.
bool HasEditField(HWND combo) { return (StyleOf(combo) & CBS_KIND_MASK) == CBS_DROPDOWN; }

int FieldHeight(HWND combo) { return LineHeight(FontOfControl(combo)) + 6 * ScreenScale(); }

// At scale 2 a client area ending at 200 has its arrow from 174 to 200. Painting and hit testing
// share this.
RECT ArrowOf(const RECT& client) {
  return RECT{client.right - kArrowWidth * ScreenScale(), client.top, client.right, client.bottom};
}

// What the field shows: the edit field's text, or the selected item's.
std::u16string FieldText(HWND combo, const ComboState& state) {
  if (HasEditField(combo)) return state.edited;
  if (state.selection < 0) return std::u16string();
  // Indexed without a check: Select stores a valid index or -1, and the code here only adds items.
  return state.items[static_cast<std::size_t>(state.selection)];
}

void Paint(HWND combo) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(combo, &paint);
  const ComboState* state = StateOf<ComboState>(combo);
  RECT client{};
  GetClientRect(combo, &client);
  const int scale = ScreenScale();
  const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
  const RECT arrow = ArrowOf(client);
  Fill(dc, client, GetSysColor(COLOR_WINDOW));
  if (state) {
    const bool focused = GetFocus() == combo;
    // Without an edit field, focus shows as a highlighted item; with one, it shows as the caret.
    const bool lit = focused && !HasEditField(combo);
    RECT text = Inset(RECT{client.left, client.top, arrow.left, client.bottom}, 2 * scale);
    if (lit) Fill(dc, text, GetSysColor(COLOR_HIGHLIGHT));
    text.left += scale;
    HFONT font = FontOfControl(combo);
    const std::u16string shown = FieldText(combo, *state);
    Label(dc, font, shown, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
          GetSysColor(lit ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    if (focused && HasEditField(combo)) {
      // The caret stands after the text, since typing and Backspace work at its end.
      PaintCaret(dc, font, text.left + TextWidth(font, shown), text);
    }
    Fill(dc, arrow, GetSysColor(state->dropped ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
  }
  Frame(dc, client, ink, scale);
  Frame(dc, arrow, ink, scale);
  Arrow(dc, Inset(arrow, 3 * scale), true, ink);
  EndPaint(combo, &paint);
}

// Answers the new selection, CB_ERR when the index names no item.
LRESULT Select(HWND combo, WPARAM index) {
  ComboState* state = StateOf<ComboState>(combo);
  if (!state) return CB_ERR;
  // WPARAM is unsigned, so a caller's -1 becomes a huge index, fails the test and clears the
  // selection and any edited text. No notification goes out from here; SelectByUser adds it.
  const bool valid = index < state->items.size();
  state->selection = valid ? static_cast<int>(index) : -1;
  if (HasEditField(combo)) state->edited = valid ? state->items[index] : std::u16string();
  InvalidateRect(combo, nullptr, FALSE);
  return valid ? state->selection : CB_ERR;
}

void SelectByUser(HWND combo, int index) {
  const ComboState* state = StateOf<ComboState>(combo);
  // An index outside the list or already selected changes nothing and tells the parent nothing;
  // this is also what stops the arrow keys at either end.
  if (!state || index < 0 || index >= static_cast<int>(state->items.size()) ||
      index == state->selection) {
    return;
  }
  Select(combo, static_cast<WPARAM>(index));
  Notify(combo, CBN_SELCHANGE);
}

void SetDropped(HWND combo, bool dropped) {
  if (ComboState* state = StateOf<ComboState>(combo)) state->dropped = dropped;
  InvalidateRect(combo, nullptr, FALSE);
}

void DropDown(HWND combo) {
  // The parent can fill the list in answer to this, so it goes out before the list opens. Its
  // handler may also destroy the combo, hence the state is looked up again before going on.
  Notify(combo, CBN_DROPDOWN);
  if (!StateOf<ComboState>(combo)) return;
  SetDropped(combo, true);
  // The combo may be gone when the list's run ends, too. A result that names no item leaves the
  // selection as it was.
  const int chosen = RunDroppedList(combo);
  if (!StateOf<ComboState>(combo)) return;
  SetDropped(combo, false);
  // CBN_SELCHANGE, if due, reaches the parent before CBN_CLOSEUP.
  SelectByUser(combo, chosen);
  Notify(combo, CBN_CLOSEUP);
}

void OnStylusDown(HWND combo, POINT point) {
  SetFocus(combo);
  RECT client{};
  GetClientRect(combo, &client);
  if (!HasEditField(combo) || Contains(ArrowOf(client), point)) DropDown(combo);
}

void OnKey(HWND combo, WPARAM key) {
  const ComboState* state = StateOf<ComboState>(combo);
  if (!state) return;
  const bool sideways = !HasEditField(combo) && (key == VK_LEFT || key == VK_RIGHT);
  if (key != VK_UP && key != VK_DOWN && !sideways) return;
  const int step = key == VK_UP || key == VK_LEFT ? -1 : 1;
  // Without a selection the step starts just outside the list: with three items, Down goes from -1
  // to 0 and Up from 3 to 2.
  const int from = state->selection < 0 ? (step > 0 ? -1 : static_cast<int>(state->items.size()))
                                        : state->selection;
  SelectByUser(combo, from + step);
}

void OnCharacter(HWND combo, WPARAM character) {
  ComboState* state = StateOf<ComboState>(combo);
  if (!state || !HasEditField(combo)) return;
  if (character == u'\b') {
    if (!state->edited.empty()) state->edited.pop_back();
  } else if (character >= u' ') {
    state->edited += static_cast<char16_t>(character);
  } else {
    return;
  }
  state->selection = -1;
  InvalidateRect(combo, nullptr, FALSE);
  Notify(combo, CBN_EDITCHANGE);
}

LRESULT ItemText(const ComboState& state, WPARAM index, LPARAM buffer) {
  if (index >= state.items.size()) return CB_ERR;
  const std::u16string& item = state.items[index];
  auto* out = reinterpret_cast<char16_t*>(buffer);
  // Copies the terminating zero too, so the buffer needs one unit more than the length: an item of
  // 5 fills 6 while 5 is answered. A null buffer just gets the length.
  if (out) std::copy(item.c_str(), item.c_str() + item.size() + 1, out);
  return static_cast<LRESULT>(item.size());
}

void OnCreate(HWND combo, LPARAM creation) {
  const auto* create = reinterpret_cast<const CREATESTRUCTW*>(creation);
  ComboState state;
  // The height asked for at creation is the dropped one: with 100 asked and a field of 32, 100 is
  // kept here and the window shrinks to 32.
  state.droppedHeight = create->cy;
  // Attached before resizing, as SetWindowPos can send messages to this same window.
  AttachState(combo, state);
  // The window is as high as its field; the list drops down below it.
  SetWindowPos(combo, HWND{}, 0, 0, create->cx, std::min(create->cy, FieldHeight(combo)),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT ListMessage(HWND combo, UINT message, WPARAM wParam, LPARAM lParam) {
  ComboState* state = StateOf<ComboState>(combo);
  if (!state) return CB_ERR;
  switch (message) {
    case CB_ADDSTRING:
      state->items.emplace_back(lParam ? reinterpret_cast<LPCWSTR>(lParam) : u"");
      return static_cast<LRESULT>(state->items.size() - 1);
    case CB_GETCOUNT:
      return static_cast<LRESULT>(state->items.size());
    case CB_GETCURSEL:
      // No selection is stored as -1, which is CB_ERR already.
      return state->selection;
    case CB_SETCURSEL:
      return Select(combo, wParam);
    case CB_GETLBTEXT:
      return ItemText(*state, wParam, lParam);
    case CB_GETLBTEXTLEN:
      return wParam < state->items.size() ? static_cast<LRESULT>(state->items[wParam].size())
                                          : CB_ERR;
    case WM_GETTEXT:
      return windows::CopyText(FieldText(combo, *state), wParam, lParam);
    default:
      return CB_ERR;
  }
}

// Setting the text of one with an edit field types it there.
LRESULT SetText(HWND combo, LPARAM text) {
  ComboState* state = StateOf<ComboState>(combo);
  // Refused without an edit field, where the text follows the selection. Unlike typing, this sends
  // no CBN_EDITCHANGE.
  if (!state || !HasEditField(combo)) return CB_ERR;
  state->edited = text ? reinterpret_cast<LPCWSTR>(text) : u"";
  state->selection = -1;
  InvalidateRect(combo, nullptr, FALSE);
  return TRUE;
}

}  // namespace

LRESULT ComboBoxProcedure(HWND combo, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      OnCreate(combo, lParam);
      return 0;
    case WM_PAINT:
      Paint(combo);
      return 0;
    case WM_LBUTTONDOWN:
      OnStylusDown(combo, PointOf(lParam));
      return 0;
    case WM_KEYDOWN:
      OnKey(combo, wParam);
      return 0;
    case WM_CHAR:
      OnCharacter(combo, wParam);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(combo, nullptr, FALSE);
      return 0;
    case WM_GETDLGCODE:
      // DLGC_WANTARROWS keeps the dialog from using the arrow keys to move the focus;
      // DLGC_WANTCHARS asks for typed characters as well.
      return HasEditField(combo) ? DLGC_WANTARROWS | DLGC_WANTCHARS : DLGC_WANTARROWS;
    case WM_SETTEXT:
      return SetText(combo, lParam);
    case CB_ADDSTRING:
    case CB_GETCOUNT:
    case CB_GETCURSEL:
    case CB_SETCURSEL:
    case CB_GETLBTEXT:
    case CB_GETLBTEXTLEN:
    // Handled there too, so that it answers what the field shows, not the window's own text.
    case WM_GETTEXT:
      return ListMessage(combo, message, wParam, lParam);
    default:
      return DefWindowProcW(combo, message, wParam, lParam);
  }
}

}  // namespace host::controls
