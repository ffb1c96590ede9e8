// The dial-up calls: they check the caller's records as the device does and
// copy what the current provider answers.
#include <algorithm>
#include <vector>

#include "host/dialup/provider.h"
#include "host/dialup/watched_link.h"
#include "platform/ras.h"

namespace host::dialup {

namespace {

// Null stands for the Linux provider. The pointer is not owned, so a provider must outlive its use
// here.
Provider* currentProvider = nullptr;

// Reused from call to call, so that a poll allocates nothing.
std::vector<ActiveLink>& LinkList() {
  // The contents matter between calls too: RasGetConnectStatus hands on the list that the last
  // RasEnumConnections left here.
  static std::vector<ActiveLink> links;
  return links;
}

std::vector<EntryName>& EntryList() {
  static std::vector<EntryName> entries;
  return entries;
}

// Copies all RAS_MaxEntryName + 1 units, terminating zero included, so the destination needs room
// for that many whatever the name's length.
void CopyName(const EntryName& name, WCHAR* destination) {
  std::copy(std::begin(name.units), std::end(name.units), destination);
}

}  // namespace

Provider& CurrentProvider() { return currentProvider ? *currentProvider : LinuxProvider(); }

void UseProvider(Provider* provider) { currentProvider = provider; }

}  // namespace host::dialup

namespace host {

// Ends with no provider chosen, so later calls reach the Linux interfaces until a test selects its
// script again.
void ResetDialup() {
  dialup::ResetPlanner();
  dialup::ResetScript();
  dialup::ResetLinuxProvider();
  dialup::ForgetWatchedLink();
  dialup::UseProvider(nullptr);
}

}  // namespace host

using host::dialup::CurrentProvider;

DWORD RasEnumConnections(RASCONN* connections, DWORD* byteSize, DWORD* count) {
  if (byteSize == nullptr || count == nullptr) return ERROR_INVALID_PARAMETER;
  // Only the first record's dwSize is checked; the caller need not fill in the others.
  if (connections != nullptr && connections[0].dwSize != sizeof(RASCONN)) {
    return ERROR_INVALID_SIZE;
  }
  auto& links = host::dialup::LinkList();
  const DWORD error = CurrentProvider().ActiveLinks(&links);
  if (error != ERROR_SUCCESS) return error;
  host::dialup::NoteActiveLinks(links);

  const DWORD needed = static_cast<DWORD>(links.size());
  // A null array has room for none. Asking for the size thus answers ERROR_BUFFER_TOO_SMALL while
  // links are active, but ERROR_SUCCESS when there are none.
  const DWORD capacity = connections ? *byteSize / sizeof(RASCONN) : 0;
  *count = needed;
  // Nothing is copied unless everything fits: with 3 links and room for 2, the count is 3, the
  // size that of 3 records, and the array stays untouched.
  if (needed > capacity) {
    *byteSize = needed * sizeof(RASCONN);
    return ERROR_BUFFER_TOO_SMALL;
  }
  for (DWORD index = 0; index < needed; ++index) {
    RASCONN& entry = connections[index];
    // Clears the fields not set below, so that nothing of the caller's old record remains.
    entry = RASCONN{};
    entry.dwSize = sizeof(RASCONN);
    entry.hrasconn = static_cast<HRASCONN>(links[index].handle);
    host::dialup::CopyName(links[index].entry, entry.szEntryName);
  }
  *byteSize = needed * sizeof(RASCONN);
  return ERROR_SUCCESS;
}

DWORD RasGetConnectStatus(HRASCONN connection, RASCONNSTATUS* status) {
  if (status == nullptr) return ERROR_INVALID_PARAMETER;
  if (status->dwSize != sizeof(RASCONNSTATUS)) return ERROR_INVALID_SIZE;
  RASCONNSTATE state = RASCS_OpenPort;
  const DWORD error = CurrentProvider().LinkState(connection, &state);
  if (error != ERROR_SUCCESS) return error;
  // The list is the one last enumerated and can be older than the state just read.
  host::dialup::NoteLinkState(connection, host::dialup::LinkList(), state == RASCS_Connected);
  *status = RASCONNSTATUS{};
  status->dwSize = sizeof(RASCONNSTATUS);
  status->rasconnstate = state;
  return ERROR_SUCCESS;
}

DWORD RasGetLinkStatistics(HRASCONN connection, DWORD subEntry, RAS_STATS* statistics) {
  // Sub-entries 0 and 1 get the same counts, since the provider is asked by connection only. A bad
  // argument answers E_INVALIDARG here, not ERROR_INVALID_PARAMETER as in the neighbouring calls.
  if (statistics == nullptr || subEntry > 1) return E_INVALIDARG;
  if (statistics->dwSize != sizeof(RAS_STATS)) return ERROR_INVALID_SIZE;
  host::dialup::LinkCounts counts{};
  const DWORD error = CurrentProvider().Counts(connection, &counts);
  if (error != ERROR_SUCCESS) return error;
  host::dialup::NoteLinkCounts(connection, counts.sent, counts.received);
  *statistics = RAS_STATS{};
  statistics->dwSize = sizeof(RAS_STATS);
  statistics->dwBytesXmited = counts.sent;
  statistics->dwBytesRcved = counts.received;
  return ERROR_SUCCESS;
}

DWORD RasEnumEntries(LPCWSTR reserved, LPCWSTR phonebook, RASENTRYNAME* entries, DWORD* byteSize,
                     DWORD* count) {
  // Only the default phonebook is served, so naming another is an error.
  if (reserved != nullptr || phonebook != nullptr) return ERROR_INVALID_PARAMETER;
  if (byteSize == nullptr || count == nullptr) return ERROR_INVALID_PARAMETER;
  if (entries != nullptr && entries[0].dwSize != sizeof(RASENTRYNAME)) return ERROR_INVALID_SIZE;
  auto& names = host::dialup::EntryList();
  const DWORD error = CurrentProvider().Entries(&names);
  if (error != ERROR_SUCCESS) return error;

  const DWORD needed = static_cast<DWORD>(names.size());
  const DWORD capacity = entries ? *byteSize / sizeof(RASENTRYNAME) : 0;
  *count = needed;
  *byteSize = needed * sizeof(RASENTRYNAME);
  // Unlike RasEnumConnections, a null array is too small even for an empty phonebook. The count
  // and size are already set by now, so the caller can allocate and call again.
  if (entries == nullptr || needed > capacity) return ERROR_BUFFER_TOO_SMALL;
  for (DWORD index = 0; index < needed; ++index) {
    entries[index] = RASENTRYNAME{};
    entries[index].dwSize = sizeof(RASENTRYNAME);
    host::dialup::CopyName(names[index], entries[index].szEntryName);
  }
  return ERROR_SUCCESS;
}

// The watched link is not told here, and the provider's answer goes back unchanged.
DWORD RasHangUp(HRASCONN connection) { return CurrentProvider().HangUp(connection); }
