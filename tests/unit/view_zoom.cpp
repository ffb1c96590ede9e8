// How many window pixels the view gives each device pixel.
#include <gtest/gtest.h>

#include "host/events/x11_view_options.h"

namespace {

struct ZoomCase {
  int screenWidth;
  const char* setting;  // WENLOX_ZOOM; null: not set
  int zoom;
};

// Screens up to 320 wide default to zoom 2 and wider ones to 1. A setting counts only if it is a
// single digit from 1 to 8, so "02" and "2x" fall back to the default even though a lenient number
// reader would accept them.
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
  // Only the message matters here; the 2 in it is the default for a screen 240 wide.
  host::x11::ViewZoom(240, "big");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "wenlox: WENLOX_ZOOM=\"big\" is not a zoom from 1 to 8; using 2\n");
}

TEST(ViewZoom, AnEmptySettingIsUnsetAndNotReported) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(host::x11::ViewZoom(240, ""), 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

struct FitCase {
  int zoom;
  host::x11::Size device;
  host::x11::Size display;
  int fitting;
  const char* note;  // on standard error
};

// At zoom 4 a 240x320 device needs 960x1280, too tall for 1024 rows, while zoom 3 needs 720x960
// and fits. Zoom 1 is the floor: a device larger than the display keeps it, and no note is written
// since nothing changed.
TEST(ViewZoom, AWindowLargerThanTheXScreenGetsTheLargestZoomThatFits) {
  const FitCase cases[] = {
      {2, {240, 320}, {1280, 1024}, 2, ""},
      {3, {240, 320}, {1280, 1024}, 3, ""},
      {4,
       {240, 320},
       {1280, 1024},
       3,
       "wenlox: at zoom 4 the window (960x1280) is larger than the X screen (1280x1024); using "
       "zoom 3\n"},
      {2,
       {480, 640},
       {1024, 768},
       1,
       "wenlox: at zoom 2 the window (960x1280) is larger than the X screen (1024x768); using "
       "zoom 1\n"},
      {1, {480, 640}, {320, 240}, 1, ""},
  };
  for (const FitCase& fit : cases) {
    SCOPED_TRACE(testing::Message() << "zoom " << fit.zoom << " on " << fit.display.width << "x"
                                    << fit.display.height);
    // The capture is started and collected for each row, so one row's note cannot be counted in
    // another's.
    testing::internal::CaptureStderr();
    EXPECT_EQ(host::x11::ZoomThatFits(fit.zoom, fit.device, fit.display), fit.fitting);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), fit.note);
  }
}

// The tighter side decides: 730x900 holds three widths but only two heights, which gives 2. The
// result stays between 1 and 8, so 100x100 still gives 1 and 4000x4000, with room for 12, gives 8.
TEST(ViewZoom, AResizedWindowShowsTheLargestWholeZoomThatFitsInIt) {
  const struct {
    host::x11::Size window;
    int zoom;
  } cases[] = {
      {{480, 640}, 2}, {{720, 960}, 3}, {{730, 900}, 2}, {{100, 100}, 1}, {{4000, 4000}, 8}};
  for (const auto& resized : cases) {
    EXPECT_EQ(host::x11::ZoomOfWindow(resized.window, {240, 320}), resized.zoom)
        << resized.window.width << "x" << resized.window.height;
  }
}

TEST(ViewZoom, TheTitleNamesTheDeviceAndItsScreen) {
  EXPECT_EQ(host::x11::ViewTitle(240, 320), "Wenlox \u2014 Pocket PC 240x320");
  EXPECT_EQ(host::x11::ViewTitle(480, 640), "Wenlox \u2014 Pocket PC 480x640");
}

}  // namespace
