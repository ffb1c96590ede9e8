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

// Reads the file again, in either of its forms. A missing file is an empty
// registry; a file that exists but cannot be read, or is larger than 1 MiB,
// leaves the copy as it was, and is not written over until it can be read.
// A file none of whose lines is understood is moved aside to
// "registry.reg.bad" and the registry is empty (when that name is taken,
// the file stays and is not written over). Standard error says once why a
// file is not read, that it was moved aside and which lines of it were left
// out, and warns once when others can change the file's folder.
void ReloadRegistry();
const Content& CurrentRegistry();

// Writes `content` as the whole file, in the form that the file was read
// in (REGEDIT4 for a new one), through a temporary file in the same folder
// renamed over it (mode 0600; missing folders are made 0700). On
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
