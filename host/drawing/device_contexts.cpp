// Device contexts: what is selected into them and their text attributes,
// and memory contexts. The contexts of windows and their paints are made by
// the window system (GetDC, BeginPaint) through MakeDeviceContext.
#include "host/drawing/objects.h"

namespace host {

HDC MakeDeviceContext(DcKind kind, HWND window) {
  GdiDeviceContext dc;
  dc.kind = kind;
  dc.window = window;
  dc.font = StockSystemFont();
  dc.brush = StockWhiteBrush();
  if (kind == DcKind::Memory) dc.bitmap = StockBitmap();
  ++FindFont(dc.font)->selections;
  ++FindBrush(dc.brush)->selections;
  return static_cast<HDC>(AddGdiObject(dc));
}

namespace {

// The stock bitmap may sit in any number of contexts; a made bitmap in one.
void MarkSelected(HBITMAP bitmap, HDC dc) {
  if (IsStockGdiObject(bitmap)) return;
  if (auto* selected = FindBitmap(bitmap)) selected->selectedInto = dc;
}

HGDIOBJ SelectBitmap(HDC handle, GdiDeviceContext& dc, HBITMAP bitmap) {
  const HDC owner = FindBitmap(bitmap)->selectedInto;
  if (dc.kind != DcKind::Memory) return HGDIOBJ{};
  if (owner != HDC{} && owner != handle) return HGDIOBJ{};
  const HBITMAP previous = dc.bitmap;
  MarkSelected(previous, HDC{});
  MarkSelected(bitmap, handle);
  dc.bitmap = bitmap;
  return static_cast<HGDIOBJ>(previous);
}

template <typename Handle, typename Object>
HGDIOBJ SelectShared(Handle& slot, Handle object, Object* selected, Object* previous) {
  const Handle old = slot;
  if (previous != nullptr) --previous->selections;
  ++selected->selections;
  slot = object;
  return static_cast<HGDIOBJ>(old);
}

GdiDeviceContext* ContextOrFail(HDC dc) {
  auto* context = FindDeviceContext(dc);
  if (context == nullptr) SetLastError(ERROR_INVALID_HANDLE);
  return context;
}

}  // namespace

// What the context holds goes back to being free for deleting.
void DropDeviceContext(HDC handle, const GdiDeviceContext& dc) {
  MarkSelected(dc.bitmap, HDC{});
  if (auto* font = FindFont(dc.font)) --font->selections;
  if (auto* brush = FindBrush(dc.brush)) --brush->selections;
  RemoveGdiObject(handle);
}

}  // namespace host

using host::DcKind;

HDC CreateCompatibleDC(HDC dc) {
  if (dc != HDC{} && host::ContextOrFail(dc) == nullptr) return HDC{};
  return host::MakeDeviceContext(DcKind::Memory, HWND{});
}

BOOL DeleteDC(HDC dc) {
  auto* context = host::ContextOrFail(dc);
  if (context == nullptr || context->kind != DcKind::Memory) return FALSE;
  host::DropDeviceContext(dc, *context);
  return TRUE;
}

// Answers the object of the same kind that was selected before, or none
// when the object cannot go into this context.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  auto* context = host::ContextOrFail(dc);
  if (context == nullptr) return HGDIOBJ{};
  if (host::FindBitmap(static_cast<HBITMAP>(object)) != nullptr) {
    return host::SelectBitmap(dc, *context, static_cast<HBITMAP>(object));
  }
  if (auto* font = host::FindFont(static_cast<HFONT>(object))) {
    return host::SelectShared(context->font, static_cast<HFONT>(object), font,
                              host::FindFont(context->font));
  }
  if (auto* brush = host::FindBrush(static_cast<HBRUSH>(object))) {
    return host::SelectShared(context->brush, static_cast<HBRUSH>(object), brush,
                              host::FindBrush(context->brush));
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return HGDIOBJ{};
}

HBITMAP SelectObject(HDC dc, HBITMAP bitmap) {
  return static_cast<HBITMAP>(SelectObject(dc, static_cast<HGDIOBJ>(bitmap)));
}
HFONT SelectObject(HDC dc, HFONT font) {
  return static_cast<HFONT>(SelectObject(dc, static_cast<HGDIOBJ>(font)));
}
HBRUSH SelectObject(HDC dc, HBRUSH brush) {
  return static_cast<HBRUSH>(SelectObject(dc, static_cast<HGDIOBJ>(brush)));
}

// The attribute setters answer the previous value; 0 (CLR_INVALID for the
// colours) for an unknown context.
int SetBkMode(HDC dc, int mode) {
  auto* context = host::ContextOrFail(dc);
  if (context == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  const int previous = context->backgroundMode;
  context->backgroundMode = mode;
  return previous;
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
  auto* context = host::ContextOrFail(dc);
  if (context == nullptr) return CLR_INVALID;
  const COLORREF previous = context->backgroundColor;
  context->backgroundColor = color & 0x00FFFFFFu;
  return previous;
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
  auto* context = host::ContextOrFail(dc);
  if (context == nullptr) return CLR_INVALID;
  const COLORREF previous = context->textColor;
  context->textColor = color & 0x00FFFFFFu;
  return previous;
}
