// How many window pixels the view gives each device pixel.
#include <gtest/gtest.h>

#include "host/events/x11_view_options.h"

namespace {

struct ZoomCase {
  int screenWidth;
  const char* setting;  // WENLOX_ZOOM; null: not set
  int zoom;
};

TEST(ViewZoom, TheSettingWhenItIsAZoomElseDoubleForSmallScreens) {
  const ZoomCase cases[] = {
      {240, nullptr, 2}, {320, nullptr, 2}, {321, nullptr, 1}, {480, nullptr, 1},
      {240, "1", 1},     {240, "3", 3},     {480, "2", 2},     {240, "8", 8},
      {240, "0", 2},     {240, "9", 2},     {480, "-1", 1},    {240, "2x", 2},
      {240, "", 2},      {240, "02", 2},    {240, "1.5", 2},   {480, "100", 1},
  };
  for (const ZoomCase& zoom : cases) {
    EXPECT_EQ(host::x11::ViewZoom(zoom.screenWidth, zoom.setting), zoom.zoom)
        << zoom.screenWidth << " wide, WENLOX_ZOOM=" << (zoom.setting ? zoom.setting : "(unset)");
  }
}

TEST(ViewZoom, ABadSettingIsReported) {
  testing::internal::CaptureStderr();
  host::x11::ViewZoom(240, "big");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "wenlox: WENLOX_ZOOM=\"big\" is not a zoom from 1 to 8; using 2\n");
}

TEST(ViewZoom, TheTitleNamesTheDeviceAndItsScreen) {
  EXPECT_EQ(host::x11::ViewTitle(240, 320), "Wenlox \u2014 Pocket PC 240x320");
  EXPECT_EQ(host::x11::ViewTitle(480, 640), "Wenlox \u2014 Pocket PC 480x640");
}

}  // namespace
