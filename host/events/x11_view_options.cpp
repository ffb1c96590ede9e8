#include "host/events/x11_view_options.h"

#include <algorithm>
#include <optional>

#include "host/system/diagnostics.h"
#include "host/system/text_fields.h"

namespace host::x11 {

namespace {

constexpr int kSmallScreenWidth = 320;  // screens up to this wide are shown doubled

int DefaultZoom(int screenWidth) { return screenWidth <= kSmallScreenWidth ? 2 : 1; }

// "WIDTHxHEIGHT" of a size shown at a zoom.
std::string SizeText(Size size, int zoom) {
  return std::to_string(size.width * zoom) + "x" + std::to_string(size.height * zoom);
}

}  // namespace

int ViewZoom(int screenWidth, const char* setting) {
  const int fallback = DefaultZoom(screenWidth);
  if (setting == nullptr || *setting == 0) return fallback;
  if (const std::optional<int> zoom = ParseDecimal(setting, 1, kLargestZoom)) return *zoom;
  Say(std::string("WENLOX_ZOOM=\"") + setting + "\" is not a zoom from 1 to " +
      std::to_string(kLargestZoom) + "; using " + std::to_string(fallback));
  return fallback;
}

int ZoomThatFits(int zoom, Size device, Size display) {
  int fitting = zoom;
  while (fitting > 1 &&
         (device.width * fitting > display.width || device.height * fitting > display.height)) {
    --fitting;
  }
  if (fitting != zoom) {
    Say("at zoom " + std::to_string(zoom) + " the window (" + SizeText(device, zoom) +
        ") is larger than the X screen (" + SizeText(display, 1) + "); using zoom " +
        std::to_string(fitting));
  }
  return fitting;
}

int ZoomOfWindow(Size window, Size device) {
  if (device.width <= 0 || device.height <= 0) return 1;
  // The tighter side decides: 800x700 for a 240x320 device gives min(3, 2) = 2, and the rest of
  // the window stays uncovered.
  const int zoom = std::min(window.width / device.width, window.height / device.height);
  return std::clamp(zoom, 1, kLargestZoom);
}

std::string ViewTitle(int screenWidth, int screenHeight) {
  return "Wenlox \u2014 Pocket PC " + std::to_string(screenWidth) + "x" +
         std::to_string(screenHeight);
}

}  // namespace host::x11
