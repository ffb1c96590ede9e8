#include "ui/taskbar_display.h"

#include "app/app_state.h"
#include "platform/gdi.h"
#include "platform/windows.h"
#include "traffic/counters.h"
#include "ui/counter_text.h"
#include "ui/display_font.h"

namespace {

// Every column of the bitmap becomes a copy of the taskbar's column just left
// of the display, so the display shows the taskbar's own background.
void CopyTaskbarBackground(HDC memoryDc, HWND window, const RECT& client) {
  HWND taskbar = GetParent(window);
  HDC taskbarDc = GetDC(taskbar);
  const int sourceX = appState.settings.taskbarX - 1;
  for (int x = 0; x < client.right; ++x) {
    BitBlt(memoryDc, x, 0, 1, client.bottom, taskbarDc, sourceX, 0, SRCCOPY);
  }
  ReleaseDC(taskbar, taskbarDc);
}

// A line too wide for the display is drawn in a condensed font of its own.
void DrawCounterLine(HDC dc, CounterId id, RECT* client, UINT format) {
  WCHAR text[kCounterTextUnits];
  FormatCounterText(CounterValue(id), text);
  const LONG width = CondensedFontWidth(dc, text, *client);
  if (width == 0) {
    DrawTextW(dc, text, -1, client, format);
    return;
  }
  HFONT condensed = CreateDisplayFont(width);
  HFONT previous = SelectObject(dc, condensed);
  DrawTextW(dc, text, -1, client, format);
  SelectObject(dc, previous);
  DeleteObject(condensed);
}

}  // namespace

void PaintTaskbarDisplay(HDC paintDc, HWND window) {
  RECT client{};
  GetClientRect(window, &client);

  HDC memoryDc = CreateCompatibleDC(paintDc);
  HBITMAP bitmap = CreateCompatibleBitmap(paintDc, client.right, client.bottom);
  HBITMAP previousBitmap = SelectObject(memoryDc, bitmap);

  CopyTaskbarBackground(memoryDc, window, client);

  SetBkMode(memoryDc, TRANSPARENT);
  SetTextColor(memoryDc, GetSysColor(COLOR_CAPTIONTEXT));
  HFONT font = CreateDisplayFont(0);
  HFONT previousFont = SelectObject(memoryDc, font);

  const Settings& settings = appState.settings;
  const bool online = appState.traffic.online;
  DrawCounterLine(memoryDc, online ? settings.lowerOnline : settings.lowerOffline, &client,
                  DT_BOTTOM | DT_CENTER);
  DrawCounterLine(memoryDc, online ? settings.upperOnline : settings.upperOffline, &client,
                  DT_CENTER);

  BitBlt(paintDc, 0, 0, client.right, client.bottom, memoryDc, 0, 0, SRCCOPY);

  // Put the memory context's own objects back so that ours can be deleted.
  SelectObject(memoryDc, previousFont);
  SelectObject(memoryDc, previousBitmap);
  DeleteDC(memoryDc);
  DeleteObject(bitmap);
  DeleteObject(font);
}
