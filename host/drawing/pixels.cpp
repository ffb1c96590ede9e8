// Pixel work on device contexts: copies, fills, single pixels and icons.
#include <algorithm>
#include <cstring>

#include "host/drawing/icon_drawing.h"
#include "host/drawing/objects.h"

namespace host {
namespace {

std::size_t OffsetOf(const Surface& surface, POINT point) {
  return static_cast<std::size_t>(point.y) * static_cast<std::size_t>(surface.width) +
         static_cast<std::size_t>(point.x);
}

// Within one surface the rows may overlap: they go bottom first when the
// copy moves down, and each moves as a whole. A one-pixel column (the
// display copies its background so, column by column) is a pixel a row,
// unrolled, as the loop's own steps would otherwise outweigh the copy.
void CopyRows(Surface& target, POINT to, const Surface& source, POINT from, int width, int rows) {
  const bool upwards = &target == &source && to.y > from.y;
  const int first = upwards ? rows - 1 : 0;
  std::uint32_t* into = target.pixels.data() + OffsetOf(target, POINT{to.x, to.y + first});
  const std::uint32_t* out = source.pixels.data() + OffsetOf(source, POINT{from.x, from.y + first});
  const std::ptrdiff_t intoStep = upwards ? -target.width : target.width;
  const std::ptrdiff_t outStep = upwards ? -source.width : source.width;
  if (width == 1) {
#pragma GCC unroll 4
    for (int row = 0; row < rows; ++row, into += intoStep, out += outStep) *into = *out;
    return;
  }
  const std::size_t rowBytes = static_cast<std::size_t>(width) * sizeof(std::uint32_t);
  for (int row = 0; row < rows; ++row, into += intoStep, out += outStep) {
    std::memmove(into, out, rowBytes);
  }
}

bool DrawableCanvas(HDC dc, Canvas* canvas) {
  if (CanvasOfDc(dc, canvas) && canvas->drawable) return true;
  SetLastError(ERROR_INVALID_HANDLE);
  return false;
}

}  // namespace

void FillSurfaceRect(Canvas& canvas, const RECT& deviceRect, std::uint32_t pixel) {
  const RECT area =
      IntersectRects(ShiftedRect(deviceRect, canvas.originX, canvas.originY), canvas.clip);
  if (IsEmptyRect(area)) return;
  for (int y = area.top; y < area.bottom; ++y) {
    std::fill_n(&canvas.surface->At(area.left, y), area.right - area.left, pixel);
  }
  DamageCanvas(canvas, area);
}

}  // namespace host

// Copies what lies inside both the source and the destination; the rest of
// the destination stays as it was.
BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
            int sourceY, DWORD rop) {
  host::Canvas target;
  host::Canvas from;
  if (!host::DrawableCanvas(destination, &target)) return FALSE;
  if (!host::CanvasOfDc(source, &from)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (rop != SRCCOPY || width < 0 || height < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The block in the target's surface that lands inside both clips; the
  // source lies `shift` away from it, both worked out in 64 bits.
  const std::int64_t shiftX = std::int64_t{sourceX} + from.originX - x - target.originX;
  const std::int64_t shiftY = std::int64_t{sourceY} + from.originY - y - target.originY;
  RECT block = host::IntersectRects(host::RectAt(std::int64_t{x} + target.originX,
                                                 std::int64_t{y} + target.originY, width, height),
                                    target.clip);
  block = host::ShiftedRect(
      host::IntersectRects(host::ShiftedRect(block, shiftX, shiftY), from.clip), -shiftX, -shiftY);
  if (host::IsEmptyRect(block)) return TRUE;
  const int fromLeft = static_cast<int>(block.left + shiftX);
  const int fromTop = static_cast<int>(block.top + shiftY);
  host::CopyRows(*target.surface, POINT{block.left, block.top}, *from.surface,
                 POINT{fromLeft, fromTop}, block.right - block.left, block.bottom - block.top);
  host::DamageCanvas(target, block);
  return TRUE;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  host::Canvas canvas;
  const auto* fill = host::FindBrush(brush);
  if (rect == nullptr || fill == nullptr || !host::DrawableCanvas(dc, &canvas)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  host::FillSurfaceRect(canvas, *rect, host::PixelOfColor(fill->color));
  return 1;
}

COLORREF GetPixel(HDC dc, int x, int y) {
  host::Canvas canvas;
  if (!host::CanvasOfDc(dc, &canvas)) return CLR_INVALID;
  const std::int64_t surfaceX = std::int64_t{x} + canvas.originX;
  const std::int64_t surfaceY = std::int64_t{y} + canvas.originY;
  if (!host::RectContains(canvas.clip, surfaceX, surfaceY)) return CLR_INVALID;
  return host::ColorOfPixel(
      canvas.surface->At(static_cast<int>(surfaceX), static_cast<int>(surfaceY)));
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
  host::Canvas canvas;
  if (!host::DrawableCanvas(dc, &canvas)) return CLR_INVALID;
  const RECT area = host::IntersectRects(
      host::RectAt(std::int64_t{x} + canvas.originX, std::int64_t{y} + canvas.originY, 1, 1),
      canvas.clip);
  if (host::IsEmptyRect(area)) return CLR_INVALID;
  canvas.surface->At(area.left, area.top) = host::PixelOfColor(color);
  host::DamageCanvas(canvas, area);
  return color & 0x00FFFFFFu;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
  host::Canvas canvas;
  if (!host::DrawableCanvas(dc, &canvas)) return FALSE;
  return host::DrawIconSized(canvas, x, y, 0, icon) ? TRUE : FALSE;
}
