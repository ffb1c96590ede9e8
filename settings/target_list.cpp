// The target list of the settings dialog: the phonebook's entries in the
// platform's order, and the item that the current target preselects.
#include <cstring>
#include <string>

#include "app/app_state.h"
#include "platform/control_messages.h"
#include "platform/dialogs.h"
#include "platform/memory.h"
#include "platform/ras.h"
#include "settings/settings_dialog.h"

bool FillTargetList(HWND dialog) {
  DWORD byteSize = 0;
  DWORD count = 0;
  if (RasEnumEntries(nullptr, nullptr, nullptr, &byteSize, &count) != ERROR_BUFFER_TOO_SMALL) {
    return false;
  }
  // An empty phonebook asks for no bytes; the list still needs its first
  // record to carry the size field.
  const DWORD allocated = byteSize < sizeof(RASENTRYNAME) ? sizeof(RASENTRYNAME) : byteSize;
  auto* entries = static_cast<RASENTRYNAME*>(LocalAlloc(LPTR, allocated));
  if (entries == nullptr) return false;
  entries[0].dwSize = sizeof(RASENTRYNAME);
  byteSize = allocated;
  if (RasEnumEntries(nullptr, nullptr, entries, &byteSize, &count) != ERROR_SUCCESS) {
    LocalFree(entries);
    return false;
  }
  for (DWORD index = 0; index < count; ++index) {
    SendDlgItemMessageW(dialog, kTargetList, CB_ADDSTRING, 0,
                        reinterpret_cast<LPARAM>(entries[index].szEntryName));
  }
  LocalFree(entries);
  return true;
}

// The first 2 × n bytes of each item's text are compared with the target
// of n units: every item that begins with the target is selected in turn,
// so the last one stays, and an empty target selects the last item.
void PreselectTarget(HWND dialog) {
  const WCHAR* target = appState.settings.target;
  const std::size_t bytes = 2 * std::char_traits<char16_t>::length(target);
  WCHAR text[kDialogTextUnits] = {};
  const LRESULT count = SendDlgItemMessageW(dialog, kTargetList, CB_GETCOUNT, 0, 0);
  for (LRESULT index = 0; index < count; ++index) {
    SendDlgItemMessageW(dialog, kTargetList, CB_GETLBTEXT, static_cast<WPARAM>(index),
                        reinterpret_cast<LPARAM>(text));
    if (std::memcmp(text, target, bytes) == 0) {
      SendDlgItemMessageW(dialog, kTargetList, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
  }
}
