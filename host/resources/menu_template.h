// Menu templates in the device's binary layout, and their reader.
//
// The layout: a 16-bit version and header size, both 0; then the items of
// the top level. Each item is its 16-bit flags (kPopupItemFlag: it opens a
// popup whose items follow it at once; kLastEntryFlag: the last item of its
// level), a 16-bit command for an item that is not a popup, and its text as
// UTF-16 with its terminator. A separator is an item with command 0 and an
// empty text.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/types.h"

namespace host {

struct MenuTemplateItem {
  bool popup = false;
  bool separator = false;
  WORD command = 0;  // 0 for popups and separators
  std::u16string text;
  std::vector<MenuTemplateItem> children;  // the popup's items
};

// False when the bytes are not a whole template.
bool ParseMenuTemplate(const void* data, std::size_t size, std::vector<MenuTemplateItem>* items);

}  // namespace host
