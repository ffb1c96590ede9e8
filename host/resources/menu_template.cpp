/*
 * Turns a binary menu template into a tree of items. ParseMenuTemplate checks the two leading zero
 * words, then passes its reader to ReadLevel. That function calls itself for each popup, on the
 * same reader, so the children are consumed before the popup's next sibling.
 */
#include "host/resources/menu_template.h"

#include "host/resources/resource_module.h"
#include "host/resources/template_reader.h"

namespace host {

namespace {

// Nesting deeper than this is a damaged template, not a menu.
constexpr int kDeepestLevel = 8;

bool ReadLevel(TemplateReader& reader, int depth, std::vector<MenuTemplateItem>* items) {
  if (depth > kDeepestLevel) return false;
  for (;;) {
    MenuTemplateItem item;
    WORD flags = reader.Word();
    item.popup = (flags & kPopupItemFlag) != 0;
    if (!item.popup) item.command = reader.Word();
    item.text = reader.Text();
    if (!reader.ok()) return false;
    item.separator = !item.popup && item.command == 0 && item.text.empty();
    if (item.popup && !ReadLevel(reader, depth + 1, &item.children)) return false;
    items->push_back(std::move(item));
    // Tested after the children are read, because a popup that is last at its level still has its
    // own items following it.
    if (flags & kLastEntryFlag) return true;
  }
}

}  // namespace

bool ParseMenuTemplate(const void* data, std::size_t size, std::vector<MenuTemplateItem>* items) {
  TemplateReader reader(data, size);
  items->clear();
  if (reader.Word() != 0 || reader.Word() != 0 || !reader.ok()) return false;  // version, header
  return ReadLevel(reader, 0, items);
}

}  // namespace host
