/*
 * Loads the menu afresh for each showing, puts texts for the current language and connection state
 * on its items, and destroys it once it closes, so nothing is kept between calls.
 */
#include "ui/context_menu.h"

#include "app/app_state.h"
#include "app/commands.h"
#include "app/interface_text.h"
#include "platform/menus.h"
#include "platform/resources.h"

namespace {

// The label, cut to the buffer if it had to be, with its terminator.
void CopyLabel(LPCWSTR text, WCHAR (&label)[kMenuLabelUnits]) {
  int length = 0;
  // One unit stays free for the terminator, so at most 29 are copied.
  for (; length < kMenuLabelUnits - 1 && text[length] != u'\0'; ++length) {
    label[length] = text[length];
  }
  label[length] = u'\0';
}

// The resource's placeholder text of the item becomes the key's text.
void Relabel(HMENU menu, UINT command, TextKey key) {
  WCHAR label[kMenuLabelUnits];
  CopyLabel(InterfaceText(key), label);
  MENUITEMINFO item{};
  item.cbSize = MENUITEMINFO_SIZE;
  item.fMask = MIIM_TYPE;
  item.fType = MFT_STRING;
  item.dwTypeData = label;
  item.cch = kMenuLabelUnits;
  // FALSE looks the item up by its command, which finds it inside the submenu; a position would
  // count only the top level.
  SetMenuItemInfoW(menu, command, FALSE, &item);
}

}  // namespace

void ShowContextMenu(const RECT& anchor) {
  const HMENU menu = LoadMenuW(appState.instance, MAKEINTRESOURCEW(kContextMenuResource));
  if (menu == HMENU{}) return;
  Relabel(menu, kCommandToggleConnection, appState.traffic.online ? TextDisconnect : TextConnect);
  Relabel(menu, kCommandSettings, TextSettings);
  Relabel(menu, kCommandHistory, TextHistory);
  Relabel(menu, kCommandDataPlan, TextDataPlan);
  Relabel(menu, kCommandExit, TextExit);
  TrackPopupMenuEx(GetSubMenu(menu, 0), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, anchor.left,
                   anchor.bottom + kMenuGapBelowAnchor * appState.scale, appState.mainWindow,
                   nullptr);
  // This destroys the submenu too, so that one needs no release of its own.
  DestroyMenu(menu);
}
