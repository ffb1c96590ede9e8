// --list-targets: the phonebook's entries as RasEnumEntries lists them, the
// names that the target (the registry's "connection") can hold.
#include <cstdio>
#include <string>
#include <vector>

#include "host/cli/commands.h"
#include "host/system/diagnostics.h"
#include "host/system/utf8.h"
#include "platform/ras.h"

namespace host::cli {

int ListTargets() {
  DWORD byteSize = 0;
  DWORD count = 0;
  DWORD error = RasEnumEntries(nullptr, nullptr, nullptr, &byteSize, &count);
  std::vector<RASENTRYNAME> entries(count);
  if (error == ERROR_BUFFER_TOO_SMALL && count > 0) {
    entries[0].dwSize = sizeof(RASENTRYNAME);
    error = RasEnumEntries(nullptr, nullptr, entries.data(), &byteSize, &count);
  }
  if (error != ERROR_SUCCESS && !(error == ERROR_BUFFER_TOO_SMALL && count == 0)) {
    Say("the phonebook cannot be read (error " + std::to_string(error) + ")");
    return kExitFailure;
  }
  for (DWORD index = 0; index < count; ++index) {
    std::printf("%s\n", ToUtf8(entries[index].szEntryName).c_str());
  }
  return kExitSuccess;
}

}  // namespace host::cli
