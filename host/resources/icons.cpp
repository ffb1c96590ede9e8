// Icons: the group directory (RT_GROUP_ICON) picks an image (RT_ICON),
// which is a device-independent bitmap of the colours followed by the 1-bit
// mask, both bottom row first. Icons loaded from a module are shared, as on
// the device: loading the same icon again answers the same handle, and
// DestroyIcon leaves a shared icon in place.
#include <map>
#include <utility>

#include "host/drawing/icon_access.h"
#include "host/resources/modules.h"
#include "host/resources/resource_store.h"
#include "platform/resources.h"

namespace host {

namespace {

constexpr int kPreferredSize = 32;
constexpr std::size_t kGroupHeaderSize = 6;
constexpr std::size_t kGroupEntrySize = 14;
constexpr std::size_t kBitmapHeaderSize = 40;
constexpr std::uint32_t kFirstIconHandle = 0x00C00000u;

// Both parts are held top row first. The mask has one element per pixel at y * width + x, true
// where the icon is transparent.
struct Icon {
  Surface colour;
  std::vector<bool> mask;
};

// A group is entered in handleOfGroup only together with its decoded icon in byHandle, which is
// what lets LoadIconW answer a known group without decoding again.
struct IconStore {
  std::map<std::uint32_t, Icon> byHandle;
  std::map<const Resource*, std::uint32_t> handleOfGroup;
  std::uint32_t nextHandle = kFirstIconHandle;
};

IconStore icons;

// Works from the last byte down, so the bytes 34 12 give 0x12 and then 0x1234. More than four
// bytes would push the upper ones out of the result.
std::uint32_t ReadLittle(const unsigned char* bytes, int byteCount) {
  std::uint32_t value = 0;
  for (int i = byteCount - 1; i >= 0; --i) value = (value << 8) | bytes[i];
  return value;
}

// The id of the image closest to 32 x 32, the deepest of those; 0 if none.
WORD ChooseImage(const Resource& group) {
  if (group.size < kGroupHeaderSize) return 0;
  std::uint32_t count = ReadLittle(group.data + 4, 2);
  WORD chosen = 0;
  std::uint32_t chosenScore = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    const unsigned char* entry = group.data + kGroupHeaderSize + i * kGroupEntrySize;
    // The count is the directory's own claim; an entry that does not fit whole within the resource
    // ends the search.
    if (kGroupHeaderSize + (i + 1) * kGroupEntrySize > group.size) break;
    // The width is stored in one byte, where 0 stands for 256.
    int width = entry[0] == 0 ? 256 : entry[0];
    // A width of 32 outweighs the colour depth of other widths: 32 wide at 4 bits scores 65540, 48
    // wide at 32 bits scores 33. Among other widths only the depth counts, and on a tie the
    // earlier entry stays.
    std::uint32_t score = (width == kPreferredSize ? 0x10000u : 1u) + ReadLittle(entry + 6, 2);
    if (score > chosenScore) {
      chosenScore = score;
      chosen = static_cast<WORD>(ReadLittle(entry + 12, 2));
    }
  }
  return chosen;
}

// Offsets count from the start of the image resource and strides are the bytes of one stored row.
struct BitmapLayout {
  int width = 0, height = 0, bitCount = 0;
  std::size_t paletteOffset = 0, colourOffset = 0, maskOffset = 0;
  std::size_t colourStride = 0, maskStride = 0;
};

// Accepts five colour depths and sizes from 1 to 256, and only if the colours and the mask end
// within the resource. DecodeImage and ColourAt index the bytes on the strength of this, so a
// looser check here needs new checks there. The layout may be partly filled when the answer is
// false.
bool ReadLayout(const Resource& image, BitmapLayout* layout) {
  if (image.size < kBitmapHeaderSize) return false;
  std::uint32_t headerSize = ReadLittle(image.data, 4);
  layout->width = static_cast<int>(ReadLittle(image.data + 4, 4));
  // The stored height counts both bitmaps, so a 32-row icon says 64.
  layout->height = static_cast<int>(ReadLittle(image.data + 8, 4)) / 2;  // colours and mask
  layout->bitCount = static_cast<int>(ReadLittle(image.data + 14, 2));
  std::uint32_t paletteSize = ReadLittle(image.data + 32, 4);
  // A palette size of 0 means the full palette for the depth, so 4 bits give 16 entries. Deeper
  // images hold their colours directly, and no palette is counted for them.
  if (layout->bitCount <= 8 && paletteSize == 0) paletteSize = 1u << layout->bitCount;
  if (layout->bitCount > 8) paletteSize = 0;
  bool known = layout->bitCount == 1 || layout->bitCount == 4 || layout->bitCount == 8 ||
               layout->bitCount == 24 || layout->bitCount == 32;
  if (!known || layout->width <= 0 || layout->width > 256 || layout->height <= 0 ||
      layout->height > 256 || headerSize < kBitmapHeaderSize) {
    return false;
  }
  auto width = static_cast<std::size_t>(layout->width);
  layout->paletteOffset = headerSize;
  layout->colourOffset = headerSize + 4 * static_cast<std::size_t>(paletteSize);
  // Rows are padded to whole 32-bit units: 20 pixels at 4 bits are 80 bits and take 12 bytes,
  // while their mask row takes 4.
  layout->colourStride = (width * static_cast<std::size_t>(layout->bitCount) + 31) / 32 * 4;
  layout->maskStride = (width + 31) / 32 * 4;
  layout->maskOffset =
      layout->colourOffset + layout->colourStride * static_cast<std::size_t>(layout->height);
  std::size_t end =
      layout->maskOffset + layout->maskStride * static_cast<std::size_t>(layout->height);
  return end <= image.size && layout->colourOffset <= image.size;
}

// Takes the row as stored, counted from the bottom, and answers 0x00RRGGBB. A fourth byte in
// 32-bit pixels is ignored.
std::uint32_t ColourAt(const Resource& image, const BitmapLayout& layout, int x, int row) {
  const unsigned char* line =
      image.data + layout.colourOffset + layout.colourStride * static_cast<std::size_t>(row);
  if (layout.bitCount >= 24) {
    const unsigned char* pixel =
        line + static_cast<std::size_t>(x) * static_cast<std::size_t>(layout.bitCount / 8);
    return static_cast<std::uint32_t>(pixel[2]) << 16 | static_cast<std::uint32_t>(pixel[1]) << 8 |
           pixel[0];
  }
  std::size_t bit = static_cast<std::size_t>(x) * static_cast<std::size_t>(layout.bitCount);
  // The leftmost pixel sits in the highest bits: at 4 bits, x = 3 starts at bit 12, so it is in
  // byte 1 with a shift of 0.
  unsigned shift = 8 - static_cast<unsigned>(layout.bitCount) - static_cast<unsigned>(bit % 8);
  std::uint32_t index = (line[bit / 8] >> shift) & ((1u << layout.bitCount) - 1);
  std::size_t entry = layout.paletteOffset + std::size_t{4} * index;
  // The palette may be shorter than the depth allows; an index beyond it gives black instead of
  // reading into the colour rows.
  if (entry + 4 > layout.colourOffset) return 0;
  return ReadLittle(image.data + entry, 3);  // blue, green, red: 0x00RRGGBB
}

bool DecodeImage(const Resource& image, Icon* icon) {
  BitmapLayout layout;
  if (!ReadLayout(image, &layout)) return false;
  icon->colour.Resize(layout.width, layout.height);
  icon->mask.assign(
      static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(layout.height), false);
  for (int y = 0; y < layout.height; ++y) {
    int row = layout.height - 1 - y;  // stored bottom up
    const unsigned char* maskLine =
        image.data + layout.maskOffset + layout.maskStride * static_cast<std::size_t>(row);
    for (int x = 0; x < layout.width; ++x) {
      // Mask bits also run from the high end: x = 10 is bit 5 of byte 1.
      bool transparent = (maskLine[x / 8] >> (7 - x % 8)) & 1;
      icon->mask[static_cast<std::size_t>(y) * static_cast<std::size_t>(layout.width) +
                 static_cast<std::size_t>(x)] = transparent;
      icon->colour.At(x, y) = transparent ? 0 : ColourAt(image, layout, x, row);
    }
  }
  return true;
}

}  // namespace

// Copies the pixels out. Either pointer may be null when that part is not wanted, and an unknown
// handle leaves both targets untouched.
bool IconPixels(HICON icon, Surface* colour, std::vector<bool>* mask) {
  auto found = icons.byHandle.find(icon);
  if (found == icons.byHandle.end()) return false;
  if (colour != nullptr) *colour = found->second.colour;
  if (mask != nullptr) *mask = found->second.mask;
  return true;
}

void ResetIcons() { icons = IconStore{}; }

HICON LoadModuleIcon(HINSTANCE instance) {
  const Resource* group = FirstResourceOfType(instance, kResourceTypeGroupIcon);
  if (group == nullptr) return HICON{};
  // The group's own name is handed back to LoadIconW, so the icon shares its handle with one the
  // program loads by that name.
  if (group->name.text != nullptr) return LoadIconW(instance, group->name.text);
  return LoadIconW(instance, MAKEINTRESOURCEW(group->name.number));
}

}  // namespace host

HICON LoadIconW(HINSTANCE instance, LPCWSTR name) {
  const host::Resource* group = host::LookUpResource(instance, name, RT_GROUP_ICON);
  // The lookup has already set the last error here.
  if (group == nullptr) return HICON{};
  auto known = host::icons.handleOfGroup.find(group);
  if (known != host::icons.handleOfGroup.end()) return static_cast<HICON>(known->second);
  WORD imageId = host::ChooseImage(*group);
  const host::Resource* image =
      imageId == 0 ? nullptr : host::LookUpResource(instance, MAKEINTRESOURCEW(imageId), RT_ICON);
  host::Icon icon;
  if (image == nullptr || !host::DecodeImage(*image, &icon)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return HICON{};
  }
  // A handle is taken only after decoding succeeds, so a failed load leaves no entry and is tried
  // afresh next time.
  std::uint32_t handle = host::icons.nextHandle++;
  host::icons.byHandle[handle] = std::move(icon);
  host::icons.handleOfGroup[group] = handle;
  return static_cast<HICON>(handle);
}

BOOL DestroyIcon(HICON icon) {
  if (host::icons.byHandle.count(icon) == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}
