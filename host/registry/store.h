// The registry file and the copy of it that the registry calls work on.
//
// The file is $XDG_CONFIG_HOME/wenlox/registry.reg ($HOME/.config when
// XDG_CONFIG_HOME is unset), looked up at each use. Other Wenlox processes
// write it too, so the calls read it again before they open or change a key.
#pragma once

#include <string>

#include "host/registry/content.h"

namespace host::registry {

std::string RegistryFilePath();

// Reads the file again. A missing file is an empty registry; a file that
// exists but cannot be read, or is larger than 1 MiB, leaves the copy as it
// was, and is not written over until it can be read. Standard error says
// once why a file is not read and which lines of it were left out.
void ReloadRegistry();
const Content& CurrentRegistry();

// Writes `content` as the whole file, through a temporary file in the same
// folder renamed over it (mode 0600; missing folders are made 0700). On
// success it becomes the current copy; on failure (also when the file that
// is there could not be read) the file and the copy stay as they were and
// the answer is false.
bool StoreRegistry(const Content& content);

// Forgets the copy; the next reload reads the file afresh.
void ForgetRegistry();

}  // namespace host::registry

namespace host {
// Closes every key and forgets the copy.
void ResetRegistry();
}  // namespace host
