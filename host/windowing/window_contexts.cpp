// The device contexts of windows: GetDC for drawing at any time, and
// BeginPaint/EndPaint for the paint that WM_PAINT asks for.
#include "host/drawing/objects.h"
#include "host/drawing/window_access.h"
#include "host/windowing/paint_state.h"
#include "platform/windows.h"

using host::DcKind;

// Of a window: its client area; of no window: the screen, for reading.
HDC GetDC(HWND window) {
  if (window == HWND{}) return host::MakeDeviceContext(DcKind::Screen, window);
  host::DrawTarget target;
  if (!host::WindowDrawTarget(window, &target)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return HDC{};
  }
  return host::MakeDeviceContext(DcKind::Window, window);
}

int ReleaseDC(HWND window, HDC dc) {
  auto* context = host::FindDeviceContext(dc);
  if (context == nullptr || context->window != window ||
      (context->kind != DcKind::Window && context->kind != DcKind::Screen)) {
    return 0;
  }
  host::DropDeviceContext(dc, *context);
  return 1;
}

// The part waiting for a paint is taken at once, as on the device, so that
// an invalidation made while painting brings another paint. When erasing
// was asked for, the window hears WM_ERASEBKGND with the paint's context;
// fErase tells the paint that it did not erase.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  host::DrawTarget target;
  if (paint == nullptr || !host::WindowDrawTarget(window, &target)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return HDC{};
  }
  *paint = PAINTSTRUCT{};
  if (!host::WindowUpdateRect(window, &paint->rcPaint)) paint->rcPaint = RECT{};
  const bool erase = host::WindowEraseRequested(window);
  host::ValidateWindow(window);
  paint->hdc = host::MakeDeviceContext(DcKind::Paint, window);
  host::FindDeviceContext(paint->hdc)->paintArea = paint->rcPaint;
  if (erase) {
    paint->fErase = SendMessageW(window, WM_ERASEBKGND, paint->hdc, 0) == 0 ? TRUE : FALSE;
  }
  return paint->hdc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
  if (paint == nullptr) return FALSE;
  auto* context = host::FindDeviceContext(paint->hdc);
  if (context == nullptr || context->kind != DcKind::Paint || context->window != window) {
    return FALSE;
  }
  host::DropDeviceContext(paint->hdc, *context);
  return TRUE;
}
