// Drawing: device contexts, bitmaps, fonts, text and system colours.
#pragma once

#include "platform/types.h"

inline constexpr int LF_FACESIZE = 32;

// The description from which CreateFontIndirectW makes a font. A negative lfHeight asks for a
// character height, a positive one for a cell height; lfEscapement and lfOrientation count tenths
// of a degree, so 900 is a quarter turn.
struct LOGFONTW {
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  WCHAR lfFaceName[LF_FACESIZE];
};

// Filled by BeginPaint and handed back to EndPaint. A nonzero fErase leaves erasing the background
// to the painter.
struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};

inline constexpr LONG FW_NORMAL = 400;
inline constexpr LONG FW_BOLD = 700;
inline constexpr BYTE DEFAULT_QUALITY = 0;
inline constexpr BYTE ANTIALIASED_QUALITY = 4;
inline constexpr BYTE CLEARTYPE_QUALITY = 5;

// Stock objects.
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int SYSTEM_FONT = 13;

// Background modes.
inline constexpr int TRANSPARENT = 1;
// Fills the text's background with the colour of SetBkColor; TRANSPARENT leaves what is already
// there.
inline constexpr int OPAQUE = 2;

// What colour calls answer when they fail (GetPixel outside the bitmap, ...).
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;

// Raster operation.
inline constexpr DWORD SRCCOPY = 0x00CC0020u;

// DrawTextW formats.
inline constexpr UINT DT_TOP = 0x0000;
inline constexpr UINT DT_LEFT = 0x0000;
inline constexpr UINT DT_CENTER = 0x0001;
inline constexpr UINT DT_RIGHT = 0x0002;
// This and DT_BOTTOM take effect only together with DT_SINGLELINE.
inline constexpr UINT DT_VCENTER = 0x0004;
inline constexpr UINT DT_BOTTOM = 0x0008;
inline constexpr UINT DT_WORDBREAK = 0x0010;
inline constexpr UINT DT_SINGLELINE = 0x0020;
// Measures only: DrawTextW fits the rectangle to the text and draws nothing.
inline constexpr UINT DT_CALCRECT = 0x0400;
inline constexpr UINT DT_NOPREFIX = 0x0800;

// System colours: the index carries the platform's system-colour flag.
inline constexpr int SYS_COLOR_INDEX_FLAG = 0x40000000;
// With the flag or-ed in this is 0x40000005, so a lookup by plain index has to mask the flag off
// first.
inline constexpr int COLOR_WINDOW = 5 | SYS_COLOR_INDEX_FLAG;
inline constexpr int COLOR_WINDOWTEXT = 8 | SYS_COLOR_INDEX_FLAG;
inline constexpr int COLOR_CAPTIONTEXT = 9 | SYS_COLOR_INDEX_FLAG;
inline constexpr int COLOR_BTNFACE = 15 | SYS_COLOR_INDEX_FLAG;
inline constexpr int COLOR_HIGHLIGHT = 13 | SYS_COLOR_INDEX_FLAG;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14 | SYS_COLOR_INDEX_FLAG;
inline constexpr int COLOR_BTNSHADOW = 16 | SYS_COLOR_INDEX_FLAG;
inline constexpr int COLOR_GRAYTEXT = 17 | SYS_COLOR_INDEX_FLAG;

// A device context of the window's client area; of no window, the screen.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
// Clears the window's waiting update area; a WM_PAINT handler that leaves the area invalid is sent
// the message again. The context ends with EndPaint, not ReleaseDC.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
// A new memory context holds a one-pixel bitmap, so a bitmap of the wanted size must be selected
// before drawing.
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);

// Selecting returns the object of the same kind that was selected before.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HBITMAP SelectObject(HDC dc, HBITMAP bitmap);
HFONT SelectObject(HDC dc, HFONT font);
HBRUSH SelectObject(HDC dc, HBRUSH brush);
// An object must not be deleted while a context has it selected; first select back the one that
// SelectObject returned.
BOOL DeleteObject(HGDIOBJ object);
BOOL DeleteObject(HBITMAP bitmap);
BOOL DeleteObject(HFONT font);
BOOL DeleteObject(HBRUSH brush);
HGDIOBJ GetStockObject(int index);
int GetObjectW(HGDIOBJ object, int size, void* buffer);
HFONT CreateFontIndirectW(const LOGFONTW* font);
HBRUSH CreateSolidBrush(COLORREF color);

BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
            int sourceY, DWORD rop);
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
COLORREF GetPixel(HDC dc, int x, int y);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);

int SetBkMode(HDC dc, int mode);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF SetTextColor(HDC dc, COLORREF color);
DWORD GetSysColor(int index);
// A count of -1 means that the text runs to its terminator.
int DrawTextW(HDC dc, LPCWSTR text, int count, RECT* rect, UINT format);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
