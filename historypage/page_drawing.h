// What the history page's two charts draw with: their colours, the
// dialog's font, solid fills and texts, and the figures' texts.
#pragma once

#include "platform/types.h"
#include "ui/counter_text.h"

inline constexpr COLORREF kIncomingColour = RGB(0x2B, 0x63, 0xC6);
inline constexpr COLORREF kOutgoingColour = RGB(0xF0, 0x8C, 0x1E);
inline constexpr COLORREF kSelectionColour = RGB(0xD6, 0xE3, 0xF7);
inline constexpr COLORREF kAxisColour = RGB(0x60, 0x60, 0x60);
inline constexpr COLORREF kGridColour = RGB(0xC8, 0xC8, 0xC8);

// Selects the dialog's font into the context; answers the font it
// replaced, for putting back.
HFONT SelectPageFont(HDC dc, HWND dialog);
// The height of a line, and the width of a text, in the selected font.
int LineHeight(HDC dc);
int TextWidth(HDC dc, LPCWSTR text);
void FillColour(HDC dc, const RECT& rect, COLORREF colour);
// One line of text in the rectangle, aligned as `format` says (DT_LEFT,
// DT_CENTER or DT_RIGHT), over what is there.
void DrawLine(HDC dc, LPCWSTR text, RECT rect, UINT format, COLORREF colour);
// A figure's text as the display shows it ("999k", "1.50m"): its incoming
// and outgoing kilobytes together.
void FormatTotal(DWORD inKb, DWORD outKb, WCHAR text[kCounterTextUnits]);
// The part of `length` pixels that `figure` is of `largest`, rounded.
int ShareOf(DWORD figure, DWORD largest, int length);
