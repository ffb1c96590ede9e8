#include "host/events/x11_picture.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "host/events/x11_error_trap.h"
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
  const auto depth = static_cast<unsigned>(DefaultDepth(display, screen));
  if (!MakeSharedImage(visual, depth)) MakeImage(visual, depth);
  if (image_ != nullptr) context_ = X().XCreateGC(display, window, 0, nullptr);
}

// An image in a segment of shared memory that the server has attached. The
// segment is marked for removal at once, so that it goes with the process
// however that ends; the server keeps it until it detaches.
bool Picture::MakeSharedImage(Visual* visual, unsigned depth) {
  const SharedImageCalls* shared = SharedImages();
  if (shared == nullptr || !shared->XShmQueryExtension(display_)) return false;
  XImage* image = shared->XShmCreateImage(display_, visual, depth, ZPixmap, nullptr, &segment_,
                                          static_cast<unsigned>(screenWidth_ * zoom_),
                                          static_cast<unsigned>(screenHeight_ * zoom_));
  if (image == nullptr) return false;
  const auto bytes = static_cast<std::size_t>(image->bytes_per_line) * image->height;
  segment_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  void* memory = segment_.shmid < 0 ? nullptr : shmat(segment_.shmid, nullptr, 0);
  if (memory == reinterpret_cast<void*>(-1)) memory = nullptr;
  bool refused = memory == nullptr;
  if (memory != nullptr) {
    segment_.shmaddr = image->data = static_cast<char*>(memory);
    segment_.readOnly = False;
    ErrorTrap trap(display_);
    refused = !shared->XShmAttach(display_, &segment_) || trap.Settle();
  }
  if (segment_.shmid >= 0) shmctl(segment_.shmid, IPC_RMID, nullptr);
  if (refused) {
    if (memory != nullptr) shmdt(memory);
    segment_ = XShmSegmentInfo{};
    image->data = nullptr;
    XDestroyImage(image);
    return false;
  }
  image_ = image;
  return true;
}

// An image of the process's own, which Xlib sends through the connection.
void Picture::MakeImage(Visual* visual, unsigned depth) {
  image_ = X().XCreateImage(display_, visual, depth, ZPixmap, 0, nullptr,
                            static_cast<unsigned>(screenWidth_ * zoom_),
                            static_cast<unsigned>(screenHeight_ * zoom_), 32, 0);
  if (image_ == nullptr) return;
  // XDestroyImage frees the pixels with free().
  image_->data = static_cast<char*>(
      std::calloc(static_cast<std::size_t>(image_->bytes_per_line), image_->height));
  if (image_->data != nullptr) return;
  XDestroyImage(image_);
  image_ = nullptr;
}

bool Picture::CanShowOn(Display* display) {
  // With true colour a pixel value follows from the channel masks alone, which PixelOf relies on;
  // other visuals would need a colormap.
  return DefaultVisual(display, DefaultScreen(display))->c_class == TrueColor;
}

// A shared image is detached by the server before its memory goes.
Picture::~Picture() {
  if (segment_.shmaddr != nullptr) {
    SharedImages()->XShmDetach(display_, &segment_);
    X().XSync(display_, False);
    shmdt(segment_.shmaddr);
    image_->data = nullptr;
  }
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
  const RECT clipped = Clip(area, image_->width, image_->height);
  if (IsEmptyRect(clipped)) return;
  const auto width = static_cast<unsigned>(clipped.right - clipped.left);
  const auto height = static_cast<unsigned>(clipped.bottom - clipped.top);
  // The server reads a shared image when it takes the request: a change
  // made before that shows early, and the put that follows it shows it all.
  if (segment_.shmaddr != nullptr) {
    SharedImages()->XShmPutImage(display_, window_, context_, image_, clipped.left, clipped.top,
                                 clipped.left, clipped.top, width, height, False);
    return;
  }
  X().XPutImage(display_, window_, context_, image_, clipped.left, clipped.top, clipped.left,
                clipped.top, width, height);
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
