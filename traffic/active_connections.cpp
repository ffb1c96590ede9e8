#include "traffic/active_connections.h"

#include <algorithm>

#include "app/app_state.h"
#include "platform/memory.h"

namespace {

// The first call and the calls again after more connections came up
// between one call and the next.
constexpr int kMostEnumerationCalls = 4;

// The list that the next enumeration fills, and its size in bytes.
RASCONN* ListInUse(DWORD* byteSize) {
  ConnectionList& list = appState.connectionList;
  if (list.largerEntries == nullptr) {
    *byteSize = sizeof(list.firstEntries);
    return list.firstEntries;
  }
  *byteSize = list.largerBytes;
  return list.largerEntries;
}

// A larger list of `byteSize` bytes takes the place of the one in use,
// which stays when there is no memory for the new one, or when `byteSize`
// asks for no more than it holds.
bool GrowList(DWORD byteSize) {
  DWORD bytesInUse = 0;
  ListInUse(&bytesInUse);
  if (byteSize <= bytesInUse) return false;
  void* larger = LocalAlloc(LPTR, byteSize);
  if (larger == nullptr) return false;
  ReleaseConnectionList();
  appState.connectionList.largerEntries = static_cast<RASCONN*>(larger);
  appState.connectionList.largerBytes = byteSize;
  return true;
}

}  // namespace

bool EnumerateActiveConnections(ActiveConnections* found) {
  appState.connectionList.listed = 0;
  for (int call = 0; call < kMostEnumerationCalls; ++call) {
    DWORD byteSize = 0;
    RASCONN* entries = ListInUse(&byteSize);
    const DWORD capacity = byteSize / sizeof(RASCONN);
    std::fill_n(entries, capacity, RASCONN{});
    entries[0].dwSize = sizeof(RASCONN);
    DWORD count = 0;
    const DWORD result = RasEnumConnections(entries, &byteSize, &count);
    if (result == ERROR_SUCCESS) {
      *found = ActiveConnections{entries, std::min(count, capacity)};
      appState.connectionList.listed = found->count;
      return true;
    }
    // The platform has set `byteSize` to what the connections need now.
    if (result != ERROR_BUFFER_TOO_SMALL || !GrowList(byteSize)) return false;
  }
  return false;
}

bool WasListedActive(HRASCONN connection) {
  DWORD byteSize = 0;
  const RASCONN* entries = ListInUse(&byteSize);
  for (DWORD index = 0; index < appState.connectionList.listed; ++index) {
    if (entries[index].hrasconn == connection) return true;
  }
  return false;
}

void ReleaseConnectionList() {
  ConnectionList& list = appState.connectionList;
  if (list.largerEntries != nullptr) LocalFree(list.largerEntries);
  list.largerEntries = nullptr;
  list.largerBytes = 0;
  list.listed = 0;
}

bool IsTargetEntry(const RASCONN& entry) {
  const WCHAR* target = appState.settings.target;
  for (int unit = 0; unit <= RAS_MaxEntryName; ++unit) {
    if (entry.szEntryName[unit] != target[unit]) return false;
    if (entry.szEntryName[unit] == 0) return true;
  }
  return false;
}
