// The resources of one module, as the resource compiler emits them.
//
// Every resource is kept in the device's own binary form, so that
// FindResourceW/LoadResource/LockResource hand out exactly the bytes a
// device would:
//   RT_STRING       blocks of 16 strings (block n holds ids 16(n-1)..16n-1),
//                   each a 16-bit length and that many UTF-16 units
//   RT_ACCELERATOR  8-byte entries: flags, key, command, padding (16-bit
//                   each); the last entry's flags carry 0x80
//   RT_MENU         a 4-byte header of zeros, then the items: 16-bit flags
//                   (0x10 popup, 0x80 last at its level), a 16-bit command
//                   for a plain item, the UTF-16 text with its terminator
//   RT_DIALOG       the classic dialog template (the device reads no other):
//                   see host/resources/dialog_template.h, which also parses it
//   RT_ICON         one image: the bitmap header, palette, colour and mask
//   RT_GROUP_ICON   the icon's directory of images, naming their RT_ICON ids
//   user types      the bytes of the script's data block ("CEUX")
#pragma once

#include <cstddef>

#include "platform/types.h"

namespace host {

// The numbers of the resource types (RT_* of platform/resources.h).
inline constexpr WORD kResourceTypeIcon = 3;
inline constexpr WORD kResourceTypeMenu = 4;
inline constexpr WORD kResourceTypeDialog = 5;
inline constexpr WORD kResourceTypeString = 6;
inline constexpr WORD kResourceTypeAccelerator = 9;
inline constexpr WORD kResourceTypeGroupIcon = 14;

// The flag that marks the last accelerator entry and the last menu item of a level.
inline constexpr WORD kLastEntryFlag = 0x0080;
// The flag of a menu item that opens a popup (it has no command).
inline constexpr WORD kPopupItemFlag = 0x0010;

// A resource type or name: a number, or (when `text` is set) a string.
struct ResourceId {
  WORD number = 0;
  const char16_t* text = nullptr;
};

struct Resource {
  ResourceId type;
  ResourceId name;
  const unsigned char* data = nullptr;
  std::size_t size = 0;
};

struct ResourceModule {
  const Resource* resources = nullptr;
  std::size_t count = 0;
};

}  // namespace host
