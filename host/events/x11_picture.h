// The device screen as the view's window shows it.
//
// A zoomed copy of the composed screen is kept in an image: the areas that
// changed are copied into it and put into the window, and an exposed part of
// the window is put back from it. Where the server allows (MIT-SHM, a local
// server), the image lies in memory that the server shares and reads
// itself, so that the picture is held once, not once more by Xlib on its
// way through the connection; elsewhere it is put through the connection.
// Only the view's own files include this header, for its X11 types.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstdint>
#include <vector>

#include "host/drawing/surface.h"
#include "platform/types.h"

namespace host::x11 {

class Picture {
 public:
  // A picture of a screen of `screenWidth` by `screenHeight` device pixels,
  // each `zoom` by `zoom` pixels of `window`.
  Picture(Display* display, ::Window window, int screenWidth, int screenHeight, int zoom);
  ~Picture();
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  // False when the display's visual is not true colour or the image could
  // not be made; nothing can be shown then.
  bool Ready() const { return image_ != nullptr; }
  // Whether the display's visual can show a picture at all.
  static bool CanShowOn(Display* display);

  // Takes the changed areas (device pixels) from `screen` and puts them into
  // the window in one piece: the smallest rectangle that holds them all.
  void ShowChanges(const Surface& screen, const std::vector<RECT>& changed);
  // Puts the kept copy back into an area of the window (window pixels).
  void Restore(const RECT& area);

 private:
  struct Channel {
    int shift = 0;
    int bits = 0;
  };

  bool MakeSharedImage(Visual* visual, unsigned depth);
  void MakeImage(Visual* visual, unsigned depth);
  void Copy(const Surface& screen, const RECT& area);
  void Put(const RECT& area);
  unsigned long PixelOf(std::uint32_t color) const;

  Display* display_;
  ::Window window_;
  GC context_{};
  XImage* image_ = nullptr;
  // The shared memory of the image; shmaddr is null when it is not shared.
  XShmSegmentInfo segment_{};
  int screenWidth_;
  int screenHeight_;
  int zoom_;
  Channel red_, green_, blue_;
};

}  // namespace host::x11
