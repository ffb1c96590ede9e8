// Trackbars ("msctls_trackbar32"), horizontal: a channel with a thumb that
// points up. The parent hears every move as WM_HSCROLL with the trackbar
// in lParam: while the thumb is dragged TB_THUMBTRACK with the position in
// the high word, at the lift TB_THUMBPOSITION with it and TB_ENDTRACK; a
// tap beside the thumb moves a page and the arrow keys a line, and those
// codes carry 0 in the high word, as on the device.
//
// A trackbar paints only its body, from its top to the row just below the
// thumb, where its focus box closes. The rows below hold nothing of it and
// are left to what lies under them: a dialog may put the slider's label a
// little into its box (the settings' label is one dialog unit up in it),
// and painting them would erase the label's top rows.
#include <algorithm>

#include "host/controls/control_paint.h"
#include "host/controls/control_state.h"
#include "host/controls/controls.h"
#include "host/controls/dialog_codes.h"

namespace host::controls {

namespace {

constexpr int kThumbWidth = 10;  // at scale 1: the channel ends half a thumb in
constexpr int kChannelHeight = 4;
constexpr int kPageParts = 5;  // a page is a fifth of the range

struct TrackbarState {
  int minimum = 0;
  int maximum = 100;
  int position = 0;
  bool dragging = false;
  int grip = 0;          // from the thumb's centre to the stylus
  bool paging = false;   // a tap beside the thumb, not yet lifted
  bool keyHeld = false;  // an arrow, not yet released
};

struct TrackbarLayout {
  RECT client{};
  RECT body{};          // what the trackbar paints
  int channelLeft = 0;  // where the thumb's centre is at the minimum
  int channelRight = 0;
  int channelTop = 0;
};

int ThumbBottom(const RECT& client) { return client.bottom - 3 * ScreenScale(); }

TrackbarLayout LayOut(HWND trackbar) {
  TrackbarLayout layout;
  GetClientRect(trackbar, &layout.client);
  const int scale = ScreenScale();
  layout.channelLeft = kThumbWidth * scale / 2;
  layout.channelRight = layout.client.right - kThumbWidth * scale / 2;
  layout.channelTop = layout.client.bottom * 3 / 5 - kChannelHeight * scale / 2;
  layout.body = RECT{0, 0, layout.client.right, ThumbBottom(layout.client) + 1};
  return layout;
}

int CentreOf(const TrackbarLayout& layout, const TrackbarState& state) {
  const int range = state.maximum - state.minimum;
  if (range <= 0) return layout.channelLeft;
  const int travel = layout.channelRight - layout.channelLeft;
  return layout.channelLeft + ((state.position - state.minimum) * travel + range / 2) / range;
}

int PositionAt(const TrackbarLayout& layout, const TrackbarState& state, int centre) {
  const int travel = layout.channelRight - layout.channelLeft;
  if (travel <= 0) return state.minimum;
  const int range = state.maximum - state.minimum;
  const int offset = std::clamp(centre - layout.channelLeft, 0, travel);
  return state.minimum + (offset * range + travel / 2) / travel;
}

RECT ThumbOf(const TrackbarLayout& layout, const TrackbarState& state) {
  const int scale = ScreenScale();
  const int centre = CentreOf(layout, state);
  const int half = kThumbWidth * scale / 2;
  return RECT{centre - half, 2 * scale, centre + half, ThumbBottom(layout.client)};
}

// A pentagon: the point at the top, then the body; outlined, its face
// blue while it is dragged.
void PaintThumb(HDC dc, const RECT& thumb, bool dragged) {
  const int tip = (thumb.right - thumb.left) / 2;
  const int rows = thumb.bottom - thumb.top;
  const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
  const COLORREF face = GetSysColor(dragged ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
  for (int row = 0; row < rows; ++row) {
    const int inset = std::max(0, tip - row);
    const RECT span{thumb.left + inset, thumb.top + row, thumb.right - inset, thumb.top + row + 1};
    Fill(dc, span, ink);
    if (row > 0 && row < rows - 1) {
      Fill(dc, RECT{span.left + 1, span.top, span.right - 1, span.bottom}, face);
    }
  }
}

void Paint(HWND trackbar) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(trackbar, &paint);
  const TrackbarLayout layout = LayOut(trackbar);
  const int scale = ScreenScale();
  Fill(dc, layout.body, GetSysColor(COLOR_WINDOW));
  const RECT channel{layout.channelLeft - scale, layout.channelTop, layout.channelRight + scale,
                     layout.channelTop + kChannelHeight * scale};
  Fill(dc, channel, GetSysColor(COLOR_BTNFACE));
  Frame(dc, channel, GetSysColor(COLOR_BTNSHADOW), scale);
  if (const TrackbarState* state = StateOf<TrackbarState>(trackbar)) {
    PaintThumb(dc, ThumbOf(layout, *state), state->dragging);
  }
  if (GetFocus() == trackbar) DottedFrame(dc, layout.body, GetSysColor(COLOR_WINDOWTEXT));
  EndPaint(trackbar, &paint);
}

int ClampedTo(const TrackbarState& state, int position) {
  return std::clamp(position, state.minimum, std::max(state.minimum, state.maximum));
}

void Tell(HWND trackbar, WORD code, int position) {
  const windows::Window* record = windows::LookUpWindow(trackbar);
  if (!record || !record->IsChild()) return;
  const bool carriesPosition = code == TB_THUMBTRACK || code == TB_THUMBPOSITION;
  SendMessageW(record->parent, WM_HSCROLL,
               MAKEWPARAM(code, carriesPosition ? static_cast<WORD>(position) : 0),
               AsLParam(trackbar));
}

// Answers whether the position changed.
bool MoveTo(HWND trackbar, int position, bool redraw = true) {
  TrackbarState* state = StateOf<TrackbarState>(trackbar);
  if (!state) return false;
  position = ClampedTo(*state, position);
  if (position == state->position) return false;
  state->position = position;
  if (redraw) InvalidateRect(trackbar, nullptr, FALSE);
  return true;
}

void SetRangeEnd(HWND trackbar, bool maximum, LPARAM value, WPARAM redraw) {
  TrackbarState* state = StateOf<TrackbarState>(trackbar);
  if (!state) return;
  (maximum ? state->maximum : state->minimum) = static_cast<int>(value);
  state->position = ClampedTo(*state, state->position);
  if (redraw) InvalidateRect(trackbar, nullptr, FALSE);
}

void OnStylusDown(HWND trackbar, POINT point) {
  SetFocus(trackbar);
  TrackbarState* state = StateOf<TrackbarState>(trackbar);
  if (!state) return;
  const TrackbarLayout layout = LayOut(trackbar);
  const RECT thumb = ThumbOf(layout, *state);
  if (point.x >= thumb.left && point.x < thumb.right) {
    state->dragging = true;
    state->grip = point.x - CentreOf(layout, *state);
    InvalidateRect(trackbar, nullptr, FALSE);
    return;
  }
  const bool before = point.x < thumb.left;
  const int page = std::max(1, (state->maximum - state->minimum) / kPageParts);
  state->paging = true;
  MoveTo(trackbar, state->position + (before ? -page : page));
  Tell(trackbar, before ? TB_PAGEUP : TB_PAGEDOWN, 0);
}

void OnStylusMove(HWND trackbar, POINT point) {
  const TrackbarState* state = StateOf<TrackbarState>(trackbar);
  if (!state || !state->dragging) return;
  const int position = PositionAt(LayOut(trackbar), *state, point.x - state->grip);
  if (MoveTo(trackbar, position)) Tell(trackbar, TB_THUMBTRACK, position);
}

void OnStylusUp(HWND trackbar) {
  TrackbarState* state = StateOf<TrackbarState>(trackbar);
  if (!state || (!state->dragging && !state->paging)) return;
  const bool dragged = state->dragging;
  const int position = state->position;
  state->dragging = false;
  state->paging = false;
  InvalidateRect(trackbar, nullptr, FALSE);
  if (dragged) Tell(trackbar, TB_THUMBPOSITION, position);
  Tell(trackbar, TB_ENDTRACK, 0);
}

void OnKey(HWND trackbar, UINT message, WPARAM key) {
  TrackbarState* state = StateOf<TrackbarState>(trackbar);
  if (!state || (key != VK_LEFT && key != VK_UP && key != VK_RIGHT && key != VK_DOWN)) return;
  if (message == WM_KEYUP) {
    if (!state->keyHeld) return;
    state->keyHeld = false;
    Tell(trackbar, TB_ENDTRACK, 0);
    return;
  }
  const bool back = key == VK_LEFT || key == VK_UP;
  state->keyHeld = true;
  MoveTo(trackbar, state->position + (back ? -1 : 1));
  Tell(trackbar, back ? TB_LINEUP : TB_LINEDOWN, 0);
}

}  // namespace

LRESULT TrackbarProcedure(HWND trackbar, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      AttachState(trackbar, TrackbarState{});
      return 0;
    case WM_PAINT:
      Paint(trackbar);
      return 0;
    case WM_LBUTTONDOWN:
      OnStylusDown(trackbar, PointOf(lParam));
      return 0;
    case WM_MOUSEMOVE:
      OnStylusMove(trackbar, PointOf(lParam));
      return 0;
    case WM_LBUTTONUP:
      OnStylusUp(trackbar);
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
      OnKey(trackbar, message, wParam);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(trackbar, nullptr, FALSE);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case TBM_SETPOS:
      MoveTo(trackbar, static_cast<int>(lParam), wParam != FALSE);
      return 0;
    case TBM_SETRANGEMIN:
    case TBM_SETRANGEMAX:
      SetRangeEnd(trackbar, message == TBM_SETRANGEMAX, lParam, wParam);
      return 0;
    default:
      return DefWindowProcW(trackbar, message, wParam, lParam);
  }
}

}  // namespace host::controls
