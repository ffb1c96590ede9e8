// The program's own text files beside the counter file, which the host
// reads itself since it uses no program code: a first line
// "wenlox-<name> <version>", then lines of which a reader takes those it
// knows. The daily history and the plan file are of this form.
#pragma once

#include <functional>
#include <string_view>

#include "platform/types.h"

namespace host::cli {

struct VersionedFile {
  LPCWSTR devicePath;               // e.g. u"\\Windows\\history.txt"
  std::string_view name;            // "the history file", for the messages
  std::string_view firstLineStart;  // e.g. "wenlox-history "
  long largestBytes;                // no such file holds more after its first line
  std::string_view largestText;     // "any history (1 MiB)", for the message
};

enum class FileRead {
  Missing,  // the program has not written one yet (nor is its folder there)
  Read,
  Failed,  // there and cannot be read, damaged, or no home: said on standard error
};

// Hands each line after the first to `takeLine`, without its line end; a
// line longer than any of the program's is left out whole.
FileRead ReadVersionedFile(const VersionedFile& file,
                           const std::function<void(std::string_view line)>& takeLine);

}  // namespace host::cli
