// The drawing objects of the host: bitmaps, fonts, brushes and device
// contexts, all kept in one table under 32-bit handles.
//
// Stock objects have fixed handles, are never counted as live and never
// deleted. Everything else counts until it is deleted (or, for the device
// contexts of windows, released), so a test can check that a paint gave
// back all it took: `LiveGdiObjectCount()` before and after.
#pragma once

#include <cstdint>
#include <variant>

#include "host/drawing/surface.h"
#include "host/system/coordinates.h"
#include "platform/gdi.h"

namespace host {

struct GdiBitmap {
  Surface surface;
  HDC selectedInto{};  // a bitmap lives in at most one memory context
};

struct GdiFont {
  LOGFONTW logFont{};
  int selections = 0;
};

struct GdiBrush {
  COLORREF color = 0;
  int selections = 0;
};

enum class DcKind {
  Memory,  // draws into its selected bitmap
  Window,  // GetDC: the client area of a window
  Paint,   // BeginPaint: the client area, clipped to the part being painted
  Screen,  // GetDC of no window: reads the composed screen, draws nothing
};

struct GdiDeviceContext {
  DcKind kind = DcKind::Memory;
  HWND window{};
  RECT paintArea{};  // Paint: client coordinates
  HBITMAP bitmap{};
  HFONT font{};
  HBRUSH brush{};
  int backgroundMode = OPAQUE;
  COLORREF backgroundColor = RGB(255, 255, 255);
  COLORREF textColor = RGB(0, 0, 0);
};

using GdiObject = std::variant<GdiBitmap, GdiFont, GdiBrush, GdiDeviceContext>;

// Objects made and not yet deleted or released (stock objects excluded).
int LiveGdiObjectCount();
// Whether a bitmap of that many more pixels fits beside the live ones
// (kPixelBudget).
bool BitmapsFit(std::uint64_t morePixels);
// Forgets every object made since boot.
void ResetGdi();

// The table. Finders answer null for an unknown handle or one of another kind.
std::uint32_t AddGdiObject(GdiObject&& object);
void RemoveGdiObject(std::uint32_t handle);
bool IsStockGdiObject(std::uint32_t handle);
GdiDeviceContext* FindDeviceContext(HDC dc);
GdiBitmap* FindBitmap(HBITMAP bitmap);
GdiFont* FindFont(HFONT font);
GdiBrush* FindBrush(HBRUSH brush);

// A new context of this kind with the stock objects selected; for a window
// or a paint, `window` is the window it draws into.
HDC MakeDeviceContext(DcKind kind, HWND window);
// Forgets a context; what it held goes back to being free for deleting.
void DropDeviceContext(HDC handle, const GdiDeviceContext& dc);

// The stock objects a new device context starts with.
HBITMAP StockBitmap();
HFONT StockSystemFont();
HBRUSH StockWhiteBrush();

// Where a device context's pixels are, for reading or drawing. Surface
// coordinates = device coordinates + origin; `clip` is in surface coordinates.
// A screen context's surface is the composed screen, which holds until the
// screen is composed again.
struct Canvas {
  Surface* surface = nullptr;
  int originX = 0;
  int originY = 0;
  RECT clip{};
  bool drawable = false;  // false for the screen: reads only
  bool onScreen = false;  // a window's surface: drawing damages the screen
  int screenX = 0;        // surface (0,0) on the screen
  int screenY = 0;
};
bool CanvasOfDc(HDC dc, Canvas* canvas);
// Reports a drawn area (surface coordinates) as changed screen pixels.
void DamageCanvas(const Canvas& canvas, const RECT& area);

// Fills a rectangle (device coordinates) inside the clip.
void FillSurfaceRect(Canvas& canvas, const RECT& deviceRect, std::uint32_t pixel);

// Surfaces hold 0x00RRGGBB; COLORREF is 0x00BBGGRR.
constexpr std::uint32_t PixelOfColor(COLORREF color) {
  return ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
}
constexpr COLORREF ColorOfPixel(std::uint32_t pixel) {
  return ((pixel & 0xFFu) << 16) | (pixel & 0xFF00u) | ((pixel >> 16) & 0xFFu);
}

}  // namespace host
