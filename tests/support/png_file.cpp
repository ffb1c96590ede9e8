/*
 * Decodes a PNG file through libpng's simplified interface into a surface of packed pixels.
 */
#include "tests/support/png_file.h"

#include <png.h>

#include <vector>

namespace harness {

host::Surface ReadPng(const std::string& path) {
  host::Surface surface;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return surface;
  // Must be set before the size is computed: it makes libpng deliver three bytes a pixel, whatever
  // the file holds.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return surface;
  }
  surface.Resize(static_cast<int>(image.width), static_cast<int>(image.height));
  // Bytes 0x12, 0x34, 0x56 become pixel 0x123456.
  for (std::size_t i = 0; i < surface.pixels.size(); ++i) {
    surface.pixels[i] =
        (std::uint32_t{rgb[3 * i]} << 16) | (std::uint32_t{rgb[3 * i + 1]} << 8) | rgb[3 * i + 2];
  }
  return surface;
}

}  // namespace harness
