// Pixel work on device contexts: copies, fills, single pixels and icons.
#include <algorithm>
#include <cstring>

#include "host/drawing/icon_drawing.h"
#include "host/drawing/objects.h"

namespace host {
namespace {

RECT ShiftRect(const RECT& rect, int dx, int dy) {
  return RECT{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

std::size_t OffsetOf(const Surface& surface, POINT point) {
  return static_cast<std::size_t>(point.y) * static_cast<std::size_t>(surface.width) +
         static_cast<std::size_t>(point.x);
}

// Within one surface the rows may overlap: they go bottom first when the
// copy moves down, and each moves as a whole. Between two surfaces a row is
// a plain loop, which the display's one-pixel columns want.
void CopyRows(Surface& target, POINT to, const Surface& source, POINT from, int width, int rows) {
  const bool sameSurface = &target == &source;
  const bool upwards = sameSurface && to.y > from.y;
  const int first = upwards ? rows - 1 : 0;
  std::uint32_t* into = target.pixels.data() + OffsetOf(target, POINT{to.x, to.y + first});
  const std::uint32_t* out = source.pixels.data() + OffsetOf(source, POINT{from.x, from.y + first});
  const std::ptrdiff_t intoStep = upwards ? -target.width : target.width;
  const std::ptrdiff_t outStep = upwards ? -source.width : source.width;
  for (int row = 0; row < rows; ++row, into += intoStep, out += outStep) {
    if (sameSurface) {
      std::memmove(into, out, static_cast<std::size_t>(width) * sizeof(std::uint32_t));
      continue;
    }
    for (int column = 0; column < width; ++column) into[column] = out[column];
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
      IntersectRects(ShiftRect(deviceRect, canvas.originX, canvas.originY), canvas.clip);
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
  // Offsets (i, j) into the copied block that land inside both clips.
  const int toX = x + target.originX, toY = y + target.originY;
  const int fromX = sourceX + from.originX, fromY = sourceY + from.originY;
  const RECT block = host::IntersectRects(
      host::IntersectRects(RECT{0, 0, width, height}, host::ShiftRect(target.clip, -toX, -toY)),
      host::ShiftRect(from.clip, -fromX, -fromY));
  if (host::IsEmptyRect(block)) return TRUE;
  host::CopyRows(*target.surface, POINT{toX + block.left, toY + block.top}, *from.surface,
                 POINT{fromX + block.left, fromY + block.top}, block.right - block.left,
                 block.bottom - block.top);
  host::DamageCanvas(target, host::ShiftRect(block, toX, toY));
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
  const int surfaceX = x + canvas.originX, surfaceY = y + canvas.originY;
  if (surfaceX < canvas.clip.left || surfaceX >= canvas.clip.right || surfaceY < canvas.clip.top ||
      surfaceY >= canvas.clip.bottom) {
    return CLR_INVALID;
  }
  return host::ColorOfPixel(canvas.surface->At(surfaceX, surfaceY));
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
  host::Canvas canvas;
  if (!host::DrawableCanvas(dc, &canvas)) return CLR_INVALID;
  const RECT pixel{x, y, x + 1, y + 1};
  const RECT area =
      host::IntersectRects(host::ShiftRect(pixel, canvas.originX, canvas.originY), canvas.clip);
  if (host::IsEmptyRect(area)) return CLR_INVALID;
  host::FillSurfaceRect(canvas, pixel, host::PixelOfColor(color));
  return color & 0x00FFFFFFu;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
  host::Canvas canvas;
  if (!host::DrawableCanvas(dc, &canvas)) return FALSE;
  return host::DrawIconSized(canvas, x, y, 0, icon) ? TRUE : FALSE;
}
