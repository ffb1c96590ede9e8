// Screenshots: the composed screen as a PNG file that decodes to the same
// size and pixels, in the device's files; surfaces written anywhere.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "host/drawing/screen.h"
#include "host/drawing/screenshot.h"
#include "host/host.h"
#include "tests/support/png_file.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temporary_data_home.h"

namespace {

class ScreenshotPng : public ::testing::Test {
 protected:
  // A size other than the 240x320 expected in the composition tests, so a writer with fixed
  // dimensions would fail.
  void SetUp() override { harness::BootScripted(480, 640); }
  void TearDown() override { host::PowerOff(); }

  // As a member it is made before SetUp and destroyed after TearDown, so the temporary folder
  // exists for as long as the host runs.
  harness::TemporaryDataHome home_;
};

TEST_F(ScreenshotPng, TheScreenshotDecodesToTheScreen) {
  ASSERT_TRUE(host::WriteScreenshot());
  const host::Surface decoded = harness::ReadPng(home_.DevicePath("screen.png"));
  // Composed after the file was written; the comparison holds because the test changes nothing on
  // the screen in between.
  const host::Surface screen = host::ComposeScreen();
  EXPECT_EQ(decoded.width, 480);
  EXPECT_EQ(decoded.height, 640);
  EXPECT_TRUE(decoded.pixels == screen.pixels) << "the taskbar and the backdrop, pixel for pixel";
}

TEST_F(ScreenshotPng, ASurfaceKeepsItsColoursExactly) {
  host::Surface surface;
  surface.Resize(3, 2);
  // Two rows of three, as 0xRRGGBB: each pure channel, a value with three different bytes to
  // reveal swapped channels, and both extremes.
  surface.pixels = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x000000};
  const std::string path = home_.home() + "/surface.png";
  ASSERT_TRUE(host::WriteSurfacePng(surface, path));
  const host::Surface decoded = harness::ReadPng(path);
  EXPECT_EQ(decoded.width, 3);
  EXPECT_EQ(decoded.height, 2);
  EXPECT_EQ(decoded.pixels, surface.pixels);
}

TEST_F(ScreenshotPng, AnUnwritablePlaceOrAnEmptySurfaceFails) {
  host::Surface surface;
  surface.Resize(2, 2);
  // The surface is valid and only the folder is missing; the next call has a writable folder but
  // no pixels.
  EXPECT_FALSE(host::WriteSurfacePng(surface, home_.home() + "/missing/folder/surface.png"));
  EXPECT_FALSE(host::WriteSurfacePng(host::Surface{}, home_.home() + "/empty.png"));
}

}  // namespace
