// Pictures of the screen and of surfaces as PNG files, through libpng.
#include "host/drawing/screenshot.h"

#include <png.h>

#include <string>
#include <vector>

#include "host/drawing/screen.h"
#include "host/system/device_lock.h"
#include "host/system/device_paths.h"
#include "host/system/regular_files.h"

namespace host {
namespace {

void (*beforeScreenshot)() = nullptr;

// The pixels as bytes, red, green and blue, and alpha when there is a mask.
std::vector<png_byte> PixelRows(const Surface& surface, const std::vector<bool>* transparent) {
  std::vector<png_byte> bytes;
  bytes.reserve(surface.pixels.size() * 4);
  for (std::size_t index = 0; index < surface.pixels.size(); ++index) {
    const std::uint32_t pixel = surface.pixels[index];
    bytes.push_back(static_cast<png_byte>(pixel >> 16));
    bytes.push_back(static_cast<png_byte>(pixel >> 8));
    bytes.push_back(static_cast<png_byte>(pixel));
    if (transparent != nullptr) bytes.push_back((*transparent)[index] ? 0 : 0xFF);
  }
  return bytes;
}

void AppendBytes(png_structp png, png_bytep data, png_size_t size) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}

// The PNG is made in memory and then replaces the file whole. The rows and
// the bytes are made beforehand: nothing with a destructor may live between
// the jump point and the calls that may jump.
bool EncodePng(const Surface& surface, const std::vector<png_byte>& pixels, bool withAlpha,
               std::string* bytes) {
  const std::size_t stride = static_cast<std::size_t>(surface.width) * (withAlpha ? 4 : 3);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // libpng reports its errors by a long jump back here.
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, bytes, AppendBytes, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(surface.width),
               static_cast<png_uint_32>(surface.height), 8,
               withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < surface.height; ++y) {
    png_write_row(png, pixels.data() + static_cast<std::size_t>(y) * stride);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool WritePngFile(const Surface& surface, const std::vector<bool>* transparent,
                  const std::string& path) {
  if (surface.width <= 0 || surface.height <= 0) return false;
  std::string bytes;
  return EncodePng(surface, PixelRows(surface, transparent), transparent != nullptr, &bytes) &&
         files::ReplaceFile(path, bytes);
}

}  // namespace

bool WriteSurfacePng(const Surface& surface, const std::string& path) {
  return WritePngFile(surface, nullptr, path);
}

bool WriteTransparentPng(const Surface& surface, const std::vector<bool>& transparent,
                         const std::string& path) {
  if (transparent.size() != surface.pixels.size()) return false;
  return WritePngFile(surface, &transparent, path);
}

std::string DefaultScreenshotPath() {
  const std::string root = DeviceRoot();
  return root.empty() ? root : root + "/screen.png";
}

// A copy that does not hold the device writes none of its pictures.
bool WriteScreenshot(const std::string& path) {
  if (path.empty() || DeviceHeldElsewhere() || !MakeParentDirectories(path)) return false;
  if (beforeScreenshot != nullptr) beforeScreenshot();
  return WriteSurfacePng(ComposeScreen(), path);
}

void SetBeforeScreenshot(void (*bringUpToDate)()) { beforeScreenshot = bringUpToDate; }

}  // namespace host
