// Where the history page's items go, from the size of the page that the
// shell made full-screen: on a screen higher than wide the days' heading
// and chart, the selected day's line, then the months' heading and table
// at the bottom; on a wider one the days at the left and the months at the
// right, the selected day's line across the bottom.
#include "app/app_state.h"
#include "historypage/history_page.h"
#include "historypage/page_drawing.h"
#include "platform/dialogs.h"
#include "platform/gdi.h"
#include "platform/windows.h"

namespace {

// At scale 1, in pixels.
constexpr int kMargin = 10;     // at the sides, as the settings' controls keep
constexpr int kEdge = 3;        // at the top and the bottom
constexpr int kRowPadding = 3;  // a row of text is a line and this
constexpr int kPartGap = 4;     // between the days and the months
constexpr int kLineGap = 2;     // between the chart and the selected day's line
constexpr int kDaysShare = 3;   // of five parts of the width, beside the months
constexpr int kWidthParts = 5;

void Place(HWND dialog, int item, const RECT& rect) {
  SetWindowPos(GetDlgItem(dialog, item), HWND{}, rect.left, rect.top, rect.right - rect.left,
               rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

int RowHeight(HWND dialog) {
  const HDC dc = GetDC(dialog);
  const HFONT previous = SelectPageFont(dc, dialog);
  const int line = LineHeight(dc);
  SelectObject(dc, previous);
  ReleaseDC(dialog, dc);
  return line + kRowPadding * appState.scale;
}

void LayOutBelow(HWND dialog, const RECT& page, int row) {
  const int scale = appState.scale;
  const int left = kMargin * scale;
  const int right = page.right - kMargin * scale;
  const int top = kEdge * scale;
  const int tableTop = page.bottom - kEdge * scale - kPageMonths * row;
  const int monthsTop = tableTop - row;
  const int lineTop = monthsTop - kPartGap * scale - row;
  Place(dialog, kDaysHeading, RECT{left, top, right, top + row});
  Place(dialog, kDaysChart, RECT{left, top + row, right, lineTop - kLineGap * scale});
  Place(dialog, kSelectedDayLine, RECT{left, lineTop, right, lineTop + row});
  Place(dialog, kMonthsHeading, RECT{left, monthsTop, right, tableTop});
  Place(dialog, kMonthsTable, RECT{left, tableTop, right, tableTop + kPageMonths * row});
}

void LayOutBeside(HWND dialog, const RECT& page, int row) {
  const int scale = appState.scale;
  const int left = kMargin * scale;
  const int right = page.right - kMargin * scale;
  const int top = kEdge * scale;
  const int lineTop = page.bottom - kEdge * scale - row;
  const int daysRight = left + (right - left - kMargin * scale) * kDaysShare / kWidthParts;
  const int monthsLeft = daysRight + kMargin * scale;
  const int bottom = lineTop - kPartGap * scale;
  Place(dialog, kDaysHeading, RECT{left, top, daysRight, top + row});
  Place(dialog, kDaysChart, RECT{left, top + row, daysRight, bottom});
  Place(dialog, kMonthsHeading, RECT{monthsLeft, top, right, top + row});
  Place(dialog, kMonthsTable, RECT{monthsLeft, top + row, right, bottom});
  Place(dialog, kSelectedDayLine, RECT{left, lineTop, right, lineTop + row});
}

}  // namespace

void LayOutHistoryPage(HWND dialog) {
  RECT page{};
  GetClientRect(dialog, &page);
  const int row = RowHeight(dialog);
  if (page.right > page.bottom) {
    LayOutBeside(dialog, page, row);
  } else {
    LayOutBelow(dialog, page, row);
  }
}
