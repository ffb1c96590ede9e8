// Screenshots: the composed screen as a PNG file that decodes to the same
// size and pixels, in the device's files; surfaces written anywhere.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <string>

#include "host/host.h"
#include "host/screen.h"
#include "host/screenshot.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temporary_data_home.h"

namespace {

// Decodes an 8-bit RGB PNG; an empty surface when it is not one.
host::Surface ReadPng(const std::string& path) {
  host::Surface surface;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  // Decoding takes two calls: the first reads the header and fills in width and height, the second
  // converts the pixels into the format set between them. Either failure returns the surface
  // before Resize has given it a size.
  if (!png_image_begin_read_from_file(&image, path.c_str())) return surface;
  image.format = PNG_FORMAT_RGB;
  // The size macro works from image.format as well as the dimensions, so the format has to be set
  // first. RGB takes three bytes a pixel.
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return surface;
  surface.Resize(static_cast<int>(image.width), static_cast<int>(image.height));
  for (std::size_t i = 0; i < surface.pixels.size(); ++i) {
    // A row stride of 0 packs the rows without gaps, so pixel i starts at byte 3 * i: the bytes
    // 0x12, 0x34, 0x56 become 0x123456.
    surface.pixels[i] = (rgb[3 * i] << 16) | (rgb[3 * i + 1] << 8) | rgb[3 * i + 2];
  }
  return surface;
}

class ScreenshotPng : public ::testing::Test {
 protected:
  void SetUp() override { harness::BootScripted(480, 640); }
  void TearDown() override { host::PowerOff(); }

  harness::TemporaryDataHome home_;
};

TEST_F(ScreenshotPng, TheScreenshotDecodesToTheScreen) {
  ASSERT_TRUE(host::WriteScreenshot());
  const host::Surface decoded = ReadPng(home_.DevicePath("screen.png"));
  const host::Surface screen = host::ComposeScreen();
  EXPECT_EQ(decoded.width, 480);
  EXPECT_EQ(decoded.height, 640);
  // Compared inside EXPECT_TRUE, so a mismatch prints the message instead of the pixels.
  EXPECT_TRUE(decoded.pixels == screen.pixels) << "the taskbar and the backdrop, pixel for pixel";
}

TEST_F(ScreenshotPng, ASurfaceKeepsItsColoursExactly) {
  host::Surface surface;
  surface.Resize(3, 2);
  // The pure primaries would show swapped channels, and 0x123456 has three different bytes.
  surface.pixels = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x000000};
  const std::string path = home_.home() + "/surface.png";
  ASSERT_TRUE(host::WriteSurfacePng(surface, path));
  const host::Surface decoded = ReadPng(path);
  EXPECT_EQ(decoded.width, 3);
  EXPECT_EQ(decoded.height, 2);
  EXPECT_EQ(decoded.pixels, surface.pixels);
}

TEST_F(ScreenshotPng, AnUnwritablePlaceOrAnEmptySurfaceFails) {
  host::Surface surface;
  surface.Resize(2, 2);
  // The folder does not exist, so the write has to report failure.
  EXPECT_FALSE(host::WriteSurfacePng(surface, home_.home() + "/missing/folder/surface.png"));
  EXPECT_FALSE(host::WriteSurfacePng(host::Surface{}, home_.home() + "/empty.png"));
}

}  // namespace
