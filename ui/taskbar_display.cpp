#include "ui/taskbar_display.h"

#include "app/app_state.h"
#include "plan/plan.h"
#include "platform/gdi.h"
#include "platform/windows.h"
#include "traffic/counters.h"
#include "ui/counter_text.h"
#include "ui/display_font.h"

namespace {

// The plan's level, silently: amber from the first threshold, red at 100%.
// On the light top of the taskbar's gradient neither stands out by itself,
// so their strokes get a dark edge below and to the right.
constexpr COLORREF kWarnedText = RGB(0xFF, 0xC0, 0x00);
constexpr COLORREF kUsedUpText = RGB(0xFF, 0x40, 0x40);
constexpr COLORREF kTextEdge = RGB(0x00, 0x10, 0x40);

struct TextColour {
  COLORREF text;
  bool edged;
};

TextColour TextColourNow() {
  switch (CurrentPlanLevel()) {
    case PlanLevelWarned:
      return {kWarnedText, true};
    case PlanLevelUsedUp:
      return {kUsedUpText, true};
    case PlanLevelNone:
      break;
  }
  return {GetSysColor(COLOR_CAPTIONTEXT), false};
}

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

// The edge is the text drawn once more, `scale` pixels lower and to the
// right, before the text itself.
void DrawLineText(HDC dc, LPCWSTR text, RECT* client, UINT format, const TextColour& colour) {
  if (colour.edged) {
    SetTextColor(dc, kTextEdge);
    const LONG offset = appState.scale;
    RECT edge{client->left + offset, client->top + offset, client->right + offset,
              client->bottom + offset};
    DrawTextW(dc, text, -1, &edge, format);
  }
  SetTextColor(dc, colour.text);
  DrawTextW(dc, text, -1, client, format);
}

// The line's text and its font's width: the figure with its two decimals,
// condensed as far as its digits stay legible; a figure still too wide
// drops its decimals one by one ("172.03m", "172.0m", "172m"). One too wide
// even without them (10000 MB and more) is condensed as far as it takes to
// keep all its digits on the display.
LONG FitCounterText(HDC dc, DWORD kilobytes, const RECT& client, WCHAR text[kCounterTextUnits]) {
  FormatCounterText(kilobytes, text);
  LONG width = CondensedFontWidth(dc, text, client);
  for (int decimals = 1; decimals >= 0 && !DigitsLegibleAt(dc, width); --decimals) {
    FormatShortCounterText(kilobytes, decimals, text);
    width = CondensedFontWidth(dc, text, client);
  }
  return width;
}

// A line too wide for the display is drawn in a condensed font of its own.
void DrawCounterLine(HDC dc, CounterId id, RECT* client, UINT format, const TextColour& colour) {
  WCHAR text[kCounterTextUnits];
  const LONG width = FitCounterText(dc, CounterValue(id), *client, text);
  if (width == 0) {
    DrawLineText(dc, text, client, format, colour);
    return;
  }
  HFONT condensed = CreateDisplayFont(width);
  HFONT previous = SelectObject(dc, condensed);
  DrawLineText(dc, text, client, format, colour);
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
  const TextColour colour = TextColourNow();
  HFONT font = CreateDisplayFont(0);
  HFONT previousFont = SelectObject(memoryDc, font);

  const Settings& settings = appState.settings;
  const bool online = appState.traffic.online;
  DrawCounterLine(memoryDc, online ? settings.lowerOnline : settings.lowerOffline, &client,
                  DT_BOTTOM | DT_CENTER, colour);
  DrawCounterLine(memoryDc, online ? settings.upperOnline : settings.upperOffline, &client,
                  DT_CENTER, colour);

  BitBlt(paintDc, 0, 0, client.right, client.bottom, memoryDc, 0, 0, SRCCOPY);

  // Put the memory context's own objects back so that ours can be deleted.
  SelectObject(memoryDc, previousFont);
  SelectObject(memoryDc, previousBitmap);
  DeleteDC(memoryDc);
  DeleteObject(bitmap);
  DeleteObject(font);
}
