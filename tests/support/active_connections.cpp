/*
 * Lets RAS fill a fixed list of connections, cuts it to the count reported, and finds a handle by
 * comparing entry names.
 */
#include "tests/support/active_connections.h"

namespace harness {

std::vector<RASCONN> ActiveConnections() {
  std::vector<RASCONN> list(20);
  // RAS reads the structure size from the first element, so it is set before the call.
  list[0].dwSize = sizeof(RASCONN);
  DWORD byteSize = static_cast<DWORD>(list.size() * sizeof(RASCONN));
  DWORD count = 0;
  if (RasEnumConnections(list.data(), &byteSize, &count) != ERROR_SUCCESS) return {};
  list.resize(count);
  return list;
}

HRASCONN ActiveConnectionOf(std::u16string_view entry) {
  for (const RASCONN& connection : ActiveConnections()) {
    if (entry == connection.szEntryName) return connection.hrasconn;
  }
  return HRASCONN{};
}

}  // namespace harness
