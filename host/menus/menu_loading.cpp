// LoadMenuW: a menu bar made of a module's menu template, each popup of the
// template a submenu of its own.
#include "host/menus/menu_store.h"
#include "host/resources/menu_template.h"
#include "host/resources/resource_store.h"
#include "platform/resources.h"

namespace {

using host::MenuTemplateItem;

void Fill(HMENU menu, const std::vector<MenuTemplateItem>& items);

void AppendItem(HMENU menu, const MenuTemplateItem& item) {
  if (item.separator) {
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    return;
  }
  if (!item.popup) {
    AppendMenuW(menu, MF_STRING, item.command, item.text.c_str());
    return;
  }
  HMENU submenu = CreatePopupMenu();
  Fill(submenu, item.children);
  AppendMenuW(menu, MF_POPUP, submenu, item.text.c_str());
}

void Fill(HMENU menu, const std::vector<MenuTemplateItem>& items) {
  for (const MenuTemplateItem& item : items) AppendItem(menu, item);
}

}  // namespace

HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name) {
  const host::Resource* resource = host::LookUpResource(instance, name, RT_MENU);
  if (!resource) return HMENU{};
  std::vector<MenuTemplateItem> items;
  if (!host::ParseMenuTemplate(resource->data, resource->size, &items)) {
    SetLastError(ERROR_INVALID_DATA);
    return HMENU{};
  }
  HMENU bar = host::menus::AddMenu();
  Fill(bar, items);
  return bar;
}
