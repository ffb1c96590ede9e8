// The bars of the last 30 days, oldest at the left: each day's column, the
// incoming part at the bottom and the outgoing on top, in proportion to the
// largest day, whose figure stands at the top as the scale beside the
// colours' legend. A day with figures stands on the axis, so a day of none
// leaves a gap in it where a day of 0 KB does not; today's bar has a mark
// under it, and every seventh day, counted back from today, its date.
#include "app/app_state.h"
#include "app/interface_text.h"
#include "historypage/history_page.h"
#include "historypage/page_drawing.h"
#include "platform/format.h"
#include "platform/gdi.h"
#include "platform/windows.h"

namespace {

constexpr int kDatedEvery = 7;
// At scale 1, in pixels.
constexpr int kScaleGap = 3;    // from the scale's text to its line
constexpr int kMarkHeight = 4;  // today's mark, a triangle
constexpr int kLegendGap = 8;   // between the legend's two colours
constexpr int kSwatchGap = 3;   // from a colour's square to its text

struct DaysGeometry {
  int line;      // a line of text
  int barsTop;   // the scale's level: the largest day's bar reaches it
  int axis;      // the bars stand on it
  int markTop;   // today's mark
  int datesTop;  // the dates' line
};

int SlotWidth(const RECT& client) { return client.right / kPageDays; }

// The columns lie in the middle of the chart.
RECT SlotRect(const RECT& client, int index, int top, int bottom) {
  const int width = SlotWidth(client);
  const int left = (client.right - width * kPageDays) / 2 + index * width;
  return RECT{left, top, left + width, bottom};
}

int SlotAt(const RECT& client, int x) {
  const int width = SlotWidth(client);
  if (width == 0) return appState.historyPage.selectedDay;
  const int index = (x - (client.right - width * kPageDays) / 2) / width;
  return index < 0 ? 0 : (index >= kPageDays ? kPageDays - 1 : index);
}

DaysGeometry GeometryOf(HDC dc, const RECT& client) {
  const int scale = appState.scale;
  DaysGeometry geometry{};
  geometry.line = LineHeight(dc);
  geometry.barsTop = geometry.line + kScaleGap * scale;
  geometry.datesTop = client.bottom - geometry.line;
  geometry.markTop = geometry.datesTop - (kMarkHeight + 1) * scale;
  geometry.axis = geometry.markTop - 2 * scale;
  return geometry;
}

// A square of the colour and its text, ending at `right`; answers where the
// pair begins.
int DrawLegendItem(HDC dc, int right, int line, COLORREF colour, LPCWSTR text) {
  const int scale = appState.scale;
  const int left = right - TextWidth(dc, text);
  DrawLine(dc, text, RECT{left, 0, right, line}, DT_LEFT, GetSysColor(COLOR_WINDOWTEXT));
  const int swatch = line / 2;
  const int swatchLeft = left - kSwatchGap * scale - swatch;
  FillColour(dc, RECT{swatchLeft, (line - swatch) / 2, swatchLeft + swatch, (line + swatch) / 2},
             colour);
  return swatchLeft;
}

// The largest day's figure at the left of its line, the legend at the right.
void DrawScale(HDC dc, const RECT& client, const DaysGeometry& geometry, DWORD largest) {
  const int scale = appState.scale;
  WCHAR text[kCounterTextUnits];
  FormatCounterText(largest, text);
  DrawLine(dc, text, RECT{0, 0, client.right, geometry.line}, DT_LEFT,
           GetSysColor(COLOR_WINDOWTEXT));
  FillColour(dc, RECT{0, geometry.barsTop, client.right, geometry.barsTop + scale}, kGridColour);
  const int outgoing = DrawLegendItem(dc, client.right, geometry.line, kOutgoingColour,
                                      InterfaceText(TextOutgoingShort));
  DrawLegendItem(dc, outgoing - kLegendGap * scale, geometry.line, kIncomingColour,
                 InterfaceText(TextIncomingShort));
}

void DrawBar(HDC dc, const RECT& client, const DaysGeometry& geometry, int index, DWORD largest) {
  const PageFigure& day = appState.historyPage.days[index];
  if (!day.known) return;
  const int scale = appState.scale;
  const RECT slot = SlotRect(client, index, geometry.barsTop, geometry.axis);
  FillColour(dc, RECT{slot.left, geometry.axis, slot.right, geometry.axis + scale}, kAxisColour);
  const int span = geometry.axis - geometry.barsTop;
  const int height = ShareOf(day.entry.inKb + day.entry.outKb, largest, span);
  const int incoming = ShareOf(day.entry.inKb, largest, span);
  const int gap = (slot.right - slot.left) / 3;
  const int left = slot.left + gap / 2;
  const int right = slot.right - (gap - gap / 2);
  FillColour(dc, RECT{left, geometry.axis - incoming, right, geometry.axis}, kIncomingColour);
  FillColour(dc, RECT{left, geometry.axis - height, right, geometry.axis - incoming},
             kOutgoingColour);
}

// A triangle pointing up at the middle of today's column.
void DrawTodayMark(HDC dc, const RECT& client, const DaysGeometry& geometry) {
  const RECT slot = SlotRect(client, kPageDays - 1, 0, 0);
  const int middle = (slot.left + slot.right) / 2;
  const int rows = kMarkHeight * appState.scale;
  for (int row = 0; row < rows; ++row) {
    const int top = geometry.markTop + row;
    FillColour(dc, RECT{middle - row, top, middle + row + 1, top + 1},
               GetSysColor(COLOR_WINDOWTEXT));
  }
}

// Each date centred under its column, kept inside the chart.
void DrawDates(HDC dc, const RECT& client, const DaysGeometry& geometry) {
  for (int index = kPageDays - 1; index >= 0; index -= kDatedEvery) {
    const HistoryEntry& day = appState.historyPage.days[index].entry;
    WCHAR date[kCounterTextUnits];
    wsprintfW(date, u"%02d.%02d", day.day, day.month);
    const RECT slot = SlotRect(client, index, 0, 0);
    const int width = TextWidth(dc, date);
    int left = (slot.left + slot.right - width) / 2;
    if (left + width > client.right) left = client.right - width;
    if (left < 0) left = 0;
    DrawLine(dc, date, RECT{left, geometry.datesTop, left + width, client.bottom}, DT_LEFT,
             GetSysColor(COLOR_WINDOWTEXT));
  }
}

void Paint(HWND window) {
  PAINTSTRUCT paint{};
  const HDC dc = BeginPaint(window, &paint);
  RECT client{};
  GetClientRect(window, &client);
  const HFONT previous = SelectPageFont(dc, GetParent(window));
  const DaysGeometry geometry = GeometryOf(dc, client);
  const HistoryPageFigures& page = appState.historyPage;
  const DWORD largest = LargestFigure(page.days, kPageDays);
  FillColour(dc, client, GetSysColor(COLOR_WINDOW));
  FillColour(dc, SlotRect(client, page.selectedDay, geometry.barsTop, geometry.axis),
             kSelectionColour);
  DrawScale(dc, client, geometry, largest);
  for (int index = 0; index < kPageDays; ++index) DrawBar(dc, client, geometry, index, largest);
  DrawTodayMark(dc, client, geometry);
  DrawDates(dc, client, geometry);
  SelectObject(dc, previous);
  EndPaint(window, &paint);
}

void Select(HWND window, int index) {
  if (index < 0 || index >= kPageDays || index == appState.historyPage.selectedDay) return;
  appState.historyPage.selectedDay = index;
  InvalidateRect(window, nullptr, FALSE);
  ShowSelectedDay(GetParent(window));
}

void OnPress(HWND window, LPARAM where) {
  SetFocus(window);
  RECT client{};
  GetClientRect(window, &client);
  Select(window, SlotAt(client, static_cast<SHORT>(LOWORD(static_cast<WPARAM>(where)))));
}

void OnKey(HWND window, WPARAM key) {
  const int selected = appState.historyPage.selectedDay;
  if (key == VK_LEFT) Select(window, selected - 1);
  if (key == VK_RIGHT) Select(window, selected + 1);
}

}  // namespace

LRESULT DaysChartProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint(window);
      return 0;
    case WM_LBUTTONDOWN:
      OnPress(window, lParam);
      return 0;
    case WM_KEYDOWN:
      OnKey(window, wParam);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}
