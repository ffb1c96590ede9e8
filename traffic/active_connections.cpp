/*
 * Fills a fixed-size list with the active RAS connections and tells whether an entry is the
 * configured target.
 */
#include "traffic/active_connections.h"

#include <algorithm>

#include "app/app_state.h"

bool EnumerateActiveConnections(ActiveConnections* list) {
  *list = ActiveConnections{};
  // RasEnumConnections reads the structure size from the first entry, so it must be set after the
  // clearing.
  list->entries[0].dwSize = sizeof(RASCONN);
  DWORD byteSize = sizeof(list->entries);
  if (RasEnumConnections(list->entries, &byteSize, &list->count) != ERROR_SUCCESS) return false;
  list->count = std::min(list->count, kActiveConnectionEntries);
  return true;
}

bool IsTargetEntry(const RASCONN& entry) {
  const WCHAR* target = appState.settings.target;
  for (int unit = 0; unit <= RAS_MaxEntryName; ++unit) {
    if (entry.szEntryName[unit] != target[unit]) return false;
    if (entry.szEntryName[unit] == 0) return true;
  }
  return false;
}
