/*
 * Reads the dial-up state back through the RAS enumeration calls and turns it into values a test
 * can compare. The connection lookups each start from a fresh enumeration, so nothing is cached
 * between calls. ConnectOthers goes the other way and adds connections through the dial-up script.
 */
#include "tests/support/active_connections.h"

#include "host/dialup/script.h"

namespace harness {

namespace {

// The names are ASCII in these tests.
void AddName(const WCHAR* name, std::string* names) {
  for (const WCHAR* unit = name; *unit != 0; ++unit) *names += static_cast<char>(*unit);
  *names += ';';
}

// The whole list offered; `*byteSize` is what the call answers in it.
DWORD EnumerateInto(std::vector<RASCONN>* list, DWORD* byteSize, DWORD* count) {
  (*list)[0].dwSize = sizeof(RASCONN);
  *byteSize = static_cast<DWORD>(list->size() * sizeof(RASCONN));
  return RasEnumConnections(list->data(), byteSize, count);
}

}  // namespace

std::vector<RASCONN> ActiveConnections() {
  std::vector<RASCONN> list(20);
  DWORD byteSize = 0;
  DWORD count = 0;
  DWORD result = EnumerateInto(&list, &byteSize, &count);
  // The failed call has left the size it needs in byteSize, so the list grows to that many records
  // and is offered once more. A second failure ends in the empty list below.
  if (result == ERROR_BUFFER_TOO_SMALL) {
    list.resize(byteSize / sizeof(RASCONN));
    result = EnumerateInto(&list, &byteSize, &count);
  }
  if (result != ERROR_SUCCESS) return {};
  list.resize(count);
  return list;
}

HRASCONN ActiveConnectionOf(std::u16string_view entry) {
  for (const RASCONN& connection : ActiveConnections()) {
    if (entry == connection.szEntryName) return connection.hrasconn;
  }
  return HRASCONN{};
}

std::string ActiveNames() {
  std::string names;
  for (const RASCONN& connection : ActiveConnections()) AddName(connection.szEntryName, &names);
  return names;
}

std::string EntryNames() {
  DWORD byteSize = 0;
  DWORD count = 0;
  RasEnumEntries(nullptr, nullptr, nullptr, &byteSize, &count);
  // One record more than counted, so that entries[0] exists to carry dwSize even when the
  // phonebook is empty.
  std::vector<RASENTRYNAME> entries(count + 1);
  entries[0].dwSize = sizeof(RASENTRYNAME);
  byteSize = static_cast<DWORD>(entries.size() * sizeof(RASENTRYNAME));
  if (RasEnumEntries(nullptr, nullptr, entries.data(), &byteSize, &count) != ERROR_SUCCESS) {
    return "";
  }
  std::string names;
  for (DWORD index = 0; index < count; ++index) AddName(entries[index].szEntryName, &names);
  return names;
}

void ConnectOthers(int count) {
  for (int number = 1; number <= count; ++number) {
    const std::string name = "link" + std::to_string(number);
    host::dialup_script::Connect(std::u16string(name.begin(), name.end()));
  }
}

}  // namespace harness
