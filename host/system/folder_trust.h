// Whether only this user can change what a folder holds. Another user's
// folder, or one that others may write in, lets them replace the files in
// it: the folders of Wenlox's files and the runtime folder of its windows
// must be this user's alone.
#pragma once

#include <sys/stat.h>

#include <string>

namespace host {

// Why others than this user can change what the folder (or file) of this
// status holds: "it belongs to another user" or "others than its owner can
// write in it"; empty when no one else can.
std::string DistrustOf(const struct stat& status);

// Says once on standard error when others can change the files that Wenlox
// keeps in `folder`; Wenlox goes on using it. A folder that is not there
// says nothing.
void WarnWhenOthersCanChange(const std::string& folder);

}  // namespace host
