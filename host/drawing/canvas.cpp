// Where a device context's pixels are: its bitmap, its window's part of a
// backing surface, or a copy of the composed screen.
#include "host/drawing/objects.h"
#include "host/drawing/screen.h"
#include "host/drawing/window_access.h"

namespace host {
namespace {

bool WindowCanvas(const GdiDeviceContext& dc, Canvas* canvas) {
  DrawTarget target;
  if (!WindowDrawTarget(dc.window, &target) || target.surface == nullptr) return false;
  canvas->surface = target.surface;
  canvas->originX = target.originX;
  canvas->originY = target.originY;
  RECT client{0, 0, target.width, target.height};
  // The paint area is cut in client coordinates, before the shift into the surface's own.
  if (dc.kind == DcKind::Paint) client = IntersectRects(client, dc.paintArea);
  // The clip is in surface pixels and stays within the surface: a 100 by 50 target at origin (10,
  // 20) on a 640 by 480 surface gives {10, 20, 110, 70}.
  canvas->clip = IntersectRects(ShiftedRect(client, target.originX, target.originY),
                                RECT{0, 0, target.surface->width, target.surface->height});
  canvas->drawable = true;
  canvas->onScreen = true;
  // This offset turns surface coordinates into screen ones: with screenX 300 and originX 10 it is
  // 290, so surface column 10 lands on screen column 300. The subtraction is done in 64 bits so
  // that it cannot overflow before clamping.
  canvas->screenX = ClampCoordinate(std::int64_t{target.screenX} - target.originX);
  canvas->screenY = ClampCoordinate(std::int64_t{target.screenY} - target.originY);
  return true;
}

}  // namespace

bool CanvasOfDc(HDC dc, Canvas* canvas) {
  const auto* context = FindDeviceContext(dc);
  if (context == nullptr) return false;
  *canvas = Canvas{};
  switch (context->kind) {
    case DcKind::Memory: {
      auto* bitmap = FindBitmap(context->bitmap);
      if (bitmap == nullptr) return false;
      canvas->surface = &bitmap->surface;
      canvas->clip = RECT{0, 0, bitmap->surface.width, bitmap->surface.height};
      canvas->drawable = true;
      return true;
    }
    case DcKind::Window:
    case DcKind::Paint:
      return WindowCanvas(*context, canvas);
    case DcKind::Screen: {
      // Read only: a screen context is not drawable, so nothing writes here.
      const Surface& screen = ComposeScreen();
      canvas->surface = const_cast<Surface*>(&screen);
      canvas->clip = RECT{0, 0, screen.width, screen.height};
      return true;
    }
  }
  return false;
}

// The area is in surface coordinates, as DrawLines passes it. An empty one, such as DrawLines'
// inverted starting rectangle when nothing was drawn, reports no damage.
void DamageCanvas(const Canvas& canvas, const RECT& area) {
  if (!canvas.onScreen || IsEmptyRect(area)) return;
  DamageScreen(ShiftedRect(area, canvas.screenX, canvas.screenY));
}

}  // namespace host
