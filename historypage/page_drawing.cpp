/*
 * Text is measured and drawn in whatever font the device context has selected, so a caller runs
 * SelectPageFont first and puts the font it returns back before releasing the context. Widths and
 * heights come from DrawTextW in its measuring mode.
 */
#include "historypage/page_drawing.h"

#include "platform/gdi.h"
#include "platform/windows.h"

HFONT SelectPageFont(HDC dc, HWND dialog) {
  const auto font = static_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
  return SelectObject(dc, font);
}

int LineHeight(HDC dc) {
  RECT measured{};
  DrawTextW(dc, u"0", -1, &measured, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  return measured.bottom - measured.top;
}

int TextWidth(HDC dc, LPCWSTR text) {
  RECT measured{};
  DrawTextW(dc, text, -1, &measured, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  return measured.right - measured.left;
}

void FillColour(HDC dc, const RECT& rect, COLORREF colour) {
  const HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

void DrawLine(HDC dc, LPCWSTR text, RECT rect, UINT format, COLORREF colour) {
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour);
  DrawTextW(dc, text, -1, &rect, format | DT_SINGLELINE | DT_NOPREFIX);
}

void FormatTotal(DWORD inKb, DWORD outKb, WCHAR text[kCounterTextUnits]) {
  FormatCounterText(inKb + outKb, text);
}

int ShareOf(DWORD figure, DWORD largest, int length) {
  if (largest == 0) return 0;
  // The product is taken in 64 bits, since kilobytes times pixels can pass 32. Adding half of
  // `largest` rounds to the nearest pixel: 2 of 3 over 100 pixels is (200 + 1) / 3 = 67.
  const auto share =
      (static_cast<unsigned long long>(figure) * static_cast<unsigned>(length) + largest / 2) /
      largest;
  return static_cast<int>(share);
}
