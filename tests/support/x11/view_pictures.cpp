/*
 * Reads a window's size and pixels back from the X server and compares them with a device screen
 * drawn at a whole-number zoom. WindowPicture asks WindowSize for the extent and copies the
 * server's image into a surface. CompareWithScreen needs no display: it takes two surfaces, checks
 * their sizes first and then counts the differing pixels.
 */
#include "tests/support/x11/view_pictures.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <cstdint>

namespace harness {

PixelSize WindowSize(Display* display, Window window) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, window, &attributes);
  return PixelSize{attributes.width, attributes.height};
}

host::Surface WindowPicture(Display* display, Window window) {
  const PixelSize size = WindowSize(display, window);
  host::Surface picture;
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(size.width),
                            static_cast<unsigned>(size.height), AllPlanes, ZPixmap);
  if (image == nullptr) return picture;
  picture.Resize(size.width, size.height);
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      // The mask keeps the low 24 bits, so bits above the colour cannot make equal pixels differ.
      picture.At(x, y) = static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
    }
  }
  XDestroyImage(image);
  return picture;
}

Difference CompareWithScreen(const host::Surface& window, const host::Surface& screen, int zoom) {
  Difference difference;
  if (window.width != screen.width * zoom || window.height != screen.height * zoom) {
    difference.pixels = -1;
    return difference;
  }
  for (int y = 0; y < window.height; ++y) {
    for (int x = 0; x < window.width; ++x) {
      // At zoom 2, window columns 6 and 7 both divide to screen column 3.
      if (window.At(x, y) == screen.At(x / zoom, y / zoom)) continue;
      ++difference.pixels;
      // Right and bottom are exclusive: a lone difference at (5, 7) gives {5, 7, 6, 8}.
      difference.bounds =
          RECT{std::min<LONG>(difference.bounds.left, x), std::min<LONG>(difference.bounds.top, y),
               std::max<LONG>(difference.bounds.right, x + 1),
               std::max<LONG>(difference.bounds.bottom, y + 1)};
    }
  }
  return difference;
}

}  // namespace harness
