// The active dial-up connections as a test reads them: through
// RasEnumConnections, a list of 20 first and then one of the size it asks
// for, as the program does; the phonebook's entries; and scripted
// connections that are not the target.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ras.h"

namespace harness {

// The active connections, in order; none when the enumeration fails.
std::vector<RASCONN> ActiveConnections();
// The first active connection of the entry; 0 when there is none.
HRASCONN ActiveConnectionOf(std::u16string_view entry);
// The names of the active connections, or of the phonebook's entries (as
// many as there are), in order, each followed by ';'; empty when the
// enumeration fails.
std::string ActiveNames();
std::string EntryNames();

// Makes `count` scripted connections, connected, of the entries link1,
// link2, ..., listed after those made before.
void ConnectOthers(int count);

}  // namespace harness
