// An .ico file is a directory of images (16 bytes an entry, naming the
// image's offset in the file); on the device each image becomes an RT_ICON
// resource and the directory an RT_GROUP_ICON whose 14-byte entries name
// the images by resource id instead of by offset.
#include <cstdint>

#include "tools/rc/script_error.h"
#include "tools/rc/statements.h"

namespace rc {

namespace {

constexpr std::size_t kDirectoryHeaderSize = 6;
constexpr std::size_t kFileEntrySize = 16;
constexpr std::uint16_t kIconType = 1;

std::uint32_t ReadLittle(const std::string& file, std::size_t offset, int byteCount) {
  std::uint32_t value = 0;
  for (int i = byteCount - 1; i >= 0; --i) {
    value = (value << 8) | static_cast<unsigned char>(file[offset + static_cast<std::size_t>(i)]);
  }
  return value;
}

}  // namespace

IconResources ConvertIconFile(const std::string& file, std::uint16_t firstImageId, int line) {
  if (file.size() < kDirectoryHeaderSize || ReadLittle(file, 0, 2) != 0 ||
      ReadLittle(file, 2, 2) != kIconType) {
    throw ScriptError(line, "the icon file is not an .ico file");
  }
  std::uint32_t count = ReadLittle(file, 4, 2);
  if (count == 0 || file.size() < kDirectoryHeaderSize + count * kFileEntrySize) {
    throw ScriptError(line, "the icon file's directory is damaged");
  }
  IconResources icon;
  AppendWord(icon.group, 0);
  AppendWord(icon.group, kIconType);
  AppendWord(icon.group, static_cast<std::uint16_t>(count));
  for (std::uint32_t i = 0; i < count; ++i) {
    std::size_t entry = kDirectoryHeaderSize + i * kFileEntrySize;
    std::uint32_t size = ReadLittle(file, entry + 8, 4);
    std::uint32_t offset = ReadLittle(file, entry + 12, 4);
    if (offset > file.size() || size > file.size() - offset) {
      throw ScriptError(line, "an image of the icon file lies outside the file");
    }
    icon.images.emplace_back(file.begin() + offset, file.begin() + offset + size);
    // Width, height, colour count, reserved, planes and bit count stay as
    // the file gives them; the size follows, then the image's id.
    for (std::size_t k = 0; k < 12; ++k) {
      icon.group.push_back(static_cast<unsigned char>(file[entry + k]));
    }
    AppendWord(icon.group, static_cast<std::uint16_t>(firstImageId + i));
  }
  return icon;
}

}  // namespace rc
