// The last six months, oldest at the top, one row each: the month
// ("12.2008"), its total as the display shows figures, and a bar of its
// incoming and outgoing parts in proportion to the largest month. Where
// the row is wide enough the bar lies between the month and the total;
// in a narrow table, beside the days on a landscape screen, under them.
#include "app/app_state.h"
#include "app/interface_text.h"
#include "historypage/history_page.h"
#include "historypage/page_drawing.h"
#include "platform/format.h"
#include "platform/gdi.h"
#include "platform/windows.h"

namespace {

// At scale 1, in pixels.
constexpr int kColumnGap = 6;
constexpr int kNarrowestBar = 40;  // a row narrower than this bar and its texts is split

struct MonthsGeometry {
  int line;
  int rowHeight;
  int figureWidth;  // the widest total, right-aligned
  int barLeft;
  int barRight;
  bool barBelow;  // the bar lies under the texts, across the row
};

// The total's text, or "no data".
void FigureText(const PageFigure& month, WCHAR (&text)[kCounterTextUnits]) {
  if (!month.known) {
    wsprintfW(text, u"%s", InterfaceText(TextNoData));
    return;
  }
  FormatTotal(month.entry.inKb, month.entry.outKb, text);
}

MonthsGeometry GeometryOf(HDC dc, const RECT& client) {
  const int scale = appState.scale;
  MonthsGeometry geometry{};
  geometry.line = LineHeight(dc);
  geometry.rowHeight = client.bottom / kPageMonths;
  for (const PageFigure& month : appState.historyPage.months) {
    WCHAR text[kCounterTextUnits];
    FigureText(month, text);
    const int width = TextWidth(dc, text);
    if (width > geometry.figureWidth) geometry.figureWidth = width;
  }
  const int gap = kColumnGap * scale;
  geometry.barLeft = TextWidth(dc, u"00.0000") + gap;
  geometry.barRight = client.right - geometry.figureWidth - gap;
  geometry.barBelow = geometry.barRight - geometry.barLeft < kNarrowestBar * scale;
  if (geometry.barBelow) {
    geometry.barLeft = 0;
    geometry.barRight = client.right;
  }
  return geometry;
}

// The bar's band of the row: half a line high, in the middle of the line
// beside the texts or just under them.
RECT BarBand(const MonthsGeometry& geometry, int top) {
  const int height = geometry.line / 2;
  const int bandTop =
      geometry.barBelow ? top + geometry.line + appState.scale : top + (geometry.line - height) / 2;
  return RECT{geometry.barLeft, bandTop, geometry.barRight, bandTop + height};
}

void DrawBar(HDC dc, const MonthsGeometry& geometry, const PageFigure& month, int top,
             DWORD largest) {
  const RECT band = BarBand(geometry, top);
  const int span = band.right - band.left;
  const int total = ShareOf(month.entry.inKb + month.entry.outKb, largest, span);
  const int incoming = ShareOf(month.entry.inKb, largest, span);
  FillColour(dc, RECT{band.left, band.top, band.left + incoming, band.bottom}, kIncomingColour);
  FillColour(dc, RECT{band.left + incoming, band.top, band.left + total, band.bottom},
             kOutgoingColour);
}

void DrawRow(HDC dc, const RECT& client, const MonthsGeometry& geometry, int index, DWORD largest) {
  const PageFigure& month = appState.historyPage.months[index];
  const int top = index * geometry.rowHeight +
                  (geometry.barBelow ? 0 : (geometry.rowHeight - geometry.line) / 2);
  const RECT line{0, top, client.right, top + geometry.line};
  WCHAR text[kCounterTextUnits];
  wsprintfW(text, u"%02d.%04d", month.entry.month, month.entry.year);
  DrawLine(dc, text, line, DT_LEFT, GetSysColor(COLOR_WINDOWTEXT));
  FigureText(month, text);
  DrawLine(dc, text, line, DT_RIGHT, GetSysColor(month.known ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  if (month.known) DrawBar(dc, geometry, month, top, largest);
}

void Paint(HWND window) {
  PAINTSTRUCT paint{};
  const HDC dc = BeginPaint(window, &paint);
  RECT client{};
  GetClientRect(window, &client);
  const HFONT previous = SelectPageFont(dc, GetParent(window));
  const MonthsGeometry geometry = GeometryOf(dc, client);
  const DWORD largest = LargestFigure(appState.historyPage.months, kPageMonths);
  FillColour(dc, client, GetSysColor(COLOR_WINDOW));
  for (int index = 0; index < kPageMonths; ++index) DrawRow(dc, client, geometry, index, largest);
  SelectObject(dc, previous);
  EndPaint(window, &paint);
}

}  // namespace

LRESULT MonthsTableProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    Paint(window);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}
