#include "host/system/resident_pages.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/system/text_fields.h"

namespace host {
namespace {

struct Mapping {
  std::uintptr_t start = 0;
  std::uintptr_t end = 0;
  bool readOnlyFile = false;
};

// A mapping's first line: "start-end perms offset device inode path".
bool ReadHeader(const std::string& line, Mapping* mapping) {
  const std::size_t dash = line.find('-');
  const std::size_t space = line.find(' ');
  if (dash == std::string::npos || space == std::string::npos || dash > space) return false;
  char* end = nullptr;
  mapping->start = std::strtoull(line.c_str(), &end, 16);
  if (end != line.c_str() + dash) return false;
  mapping->end = std::strtoull(line.c_str() + dash + 1, &end, 16);
  if (end != line.c_str() + space) return false;
  const std::string permissions = line.substr(space + 1, 4);
  const std::size_t path = line.find('/', space);
  mapping->readOnlyFile =
      permissions.size() == 4 && permissions[1] != 'w' && path != std::string::npos;
  return true;
}

// "Anonymous: N kB": the pages of the mapping that are private copies. A
// line that does not read so counts as some, so that no page that may be
// the only copy of its data is given back.
bool HasPrivateCopies(std::string_view line) {
  constexpr std::string_view kUnit = " kB";
  line.remove_prefix(sizeof "Anonymous:" - 1);
  line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
  if (!line.ends_with(kUnit)) return true;
  line.remove_suffix(kUnit.size());
  const std::optional<std::uint64_t> kilobytes = ParseDecimal<std::uint64_t>(line);
  return !kilobytes || *kilobytes != 0;
}

std::vector<Mapping> CleanFileMappings() {
  std::vector<Mapping> clean;
  std::ifstream smaps("/proc/self/smaps");
  Mapping current;
  bool known = false;
  for (std::string line; std::getline(smaps, line);) {
    Mapping header;
    if (ReadHeader(line, &header)) {
      current = header;
      known = true;
    } else if (known && line.rfind("Anonymous:", 0) == 0) {
      if (current.readOnlyFile && !HasPrivateCopies(line)) clean.push_back(current);
      known = false;
    }
  }
  return clean;
}

}  // namespace

void GiveBackCleanFilePages() {
  for (const Mapping& mapping : CleanFileMappings()) {
    madvise(reinterpret_cast<void*>(mapping.start), mapping.end - mapping.start, MADV_DONTNEED);
  }
}

}  // namespace host
