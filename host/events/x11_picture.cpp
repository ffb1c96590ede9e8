/*
 * Keeps the device screen, enlarged by the zoom, in an image on the client's side and sends parts
 * of it to the window. ShowChanges writes changed pixels into the image through Copy and sends
 * them with Put, while Restore only sends, so an exposed area needs no newly composed screen. The
 * constructor can end early with image_ null, so Ready must answer true before either is called.
 */
#include "host/events/x11_picture.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "host/events/xlib_calls.h"
#include "host/system/coordinates.h"

namespace host::x11 {

namespace {

// A picture is made only for a display that was opened, with Xlib loaded.
const XlibCalls& X() { return *Xlib(); }

// For a mask of 0x00FF0000 the shift is 16 and ChannelBits counts 8.
int ChannelShift(unsigned long mask) { return std::countr_zero(mask); }
int ChannelBits(unsigned long mask) { return std::popcount(mask); }

RECT Clip(const RECT& area, int width, int height) {
  return IntersectRects(area, RECT{0, 0, width, height});
}

}  // namespace

Picture::Picture(Display* display, ::Window window, int screenWidth, int screenHeight, int zoom)
    : display_(display),
      window_(window),
      screenWidth_(screenWidth),
      screenHeight_(screenHeight),
      zoom_(zoom) {
  if (!CanShowOn(display)) return;
  const int screen = DefaultScreen(display);
  Visual* visual = DefaultVisual(display, screen);
  red_ = Channel{ChannelShift(visual->red_mask), ChannelBits(visual->red_mask)};
  green_ = Channel{ChannelShift(visual->green_mask), ChannelBits(visual->green_mask)};
  blue_ = Channel{ChannelShift(visual->blue_mask), ChannelBits(visual->blue_mask)};
  // Created without pixels, so that Xlib works out bytes_per_line (rows padded to 32 bits) and the
  // buffer can be sized from it.
  image_ = X().XCreateImage(display, visual, static_cast<unsigned>(DefaultDepth(display, screen)),
                            ZPixmap, 0, nullptr, static_cast<unsigned>(screenWidth * zoom),
                            static_cast<unsigned>(screenHeight * zoom), 32, 0);
  if (image_ == nullptr) return;
  // XDestroyImage frees the pixels with free().
  image_->data = static_cast<char*>(
      std::calloc(static_cast<std::size_t>(image_->bytes_per_line), image_->height));
  if (image_->data == nullptr) {
    // XDestroyImage is a macro that calls through the image itself, as XPutPixel is, so neither
    // needs an entry in XlibCalls.
    XDestroyImage(image_);
    image_ = nullptr;
    return;
  }
  context_ = X().XCreateGC(display, window, 0, nullptr);
}

bool Picture::CanShowOn(Display* display) {
  // With true colour a pixel value follows from the channel masks alone, which PixelOf relies on;
  // other visuals would need a colormap.
  return DefaultVisual(display, DefaultScreen(display))->c_class == TrueColor;
}

Picture::~Picture() {
  if (image_ != nullptr) XDestroyImage(image_);
  if (context_ != nullptr) X().XFreeGC(display_, context_);
}

void Picture::ShowChanges(const Surface& screen, const std::vector<RECT>& changed) {
  RECT bounds{};
  for (const RECT& area : changed) {
    // Clipped to the smaller of surface and picture, so that Copy neither reads past the one nor
    // writes past the other.
    const RECT clipped =
        Clip(area, std::min(screen.width, screenWidth_), std::min(screen.height, screenHeight_));
    if (IsEmptyRect(clipped)) continue;
    Copy(screen, clipped);
    // The first area replaces the empty bounds. Areas {2,2,4,4} and {10,6,12,8} give {2,2,12,8},
    // which at zoom 2 is put as {4,4,24,16}.
    bounds = IsEmptyRect(bounds) ? clipped : UnionRects(bounds, clipped);
  }
  if (IsEmptyRect(bounds)) return;
  Put(RECT{bounds.left * zoom_, bounds.top * zoom_, bounds.right * zoom_, bounds.bottom * zoom_});
}

void Picture::Restore(const RECT& area) { Put(area); }

void Picture::Copy(const Surface& screen, const RECT& area) {
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      const unsigned long pixel = PixelOf(screen.At(x, y));
      // At zoom 2 the device pixel (3,1) fills columns 6 and 7 of rows 2 and 3.
      for (int row = y * zoom_; row < (y + 1) * zoom_; ++row) {
        for (int column = x * zoom_; column < (x + 1) * zoom_; ++column) {
          XPutPixel(image_, column, row, pixel);
        }
      }
    }
  }
}

void Picture::Put(const RECT& area) {
  // A window that is not an exact multiple of the screen can expose areas beyond the image; these
  // are cut off here.
  const RECT clipped = Clip(area, image_->width, image_->height);
  if (IsEmptyRect(clipped)) return;
  X().XPutImage(display_, window_, context_, image_, clipped.left, clipped.top, clipped.left,
                clipped.top, static_cast<unsigned>(clipped.right - clipped.left),
                static_cast<unsigned>(clipped.bottom - clipped.top));
}

// A colour 0x00RRGGBB as the visual's channels hold it.
unsigned long Picture::PixelOf(std::uint32_t color) const {
  // Fits an 8-bit value to the channel's width: 0xFF in a 5-bit channel at shift 11 becomes 31,
  // then 0xF800. Wider channels get zeros in their low bits.
  auto place = [](std::uint32_t value, const Channel& channel) {
    const unsigned long scaled =
        channel.bits >= 8 ? value << (channel.bits - 8) : value >> (8 - channel.bits);
    return scaled << channel.shift;
  };
  return place((color >> 16) & 0xFF, red_) | place((color >> 8) & 0xFF, green_) |
         place(color & 0xFF, blue_);
}

}  // namespace host::x11
