/*
 * Pairs each mapping header in /proc/self/smaps with the Anonymous line after it, and collects the
 * mappings that pass both tests. The list is complete before the first madvise, so the advice
 * cannot change the text while it is parsed.
 */
#include "host/system/resident_pages.h"

#include <sys/mman.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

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
  // The number must end exactly at the dash, so an attribute line that holds a dash is not taken
  // for a header.
  if (end != line.c_str() + dash) return false;
  mapping->end = std::strtoull(line.c_str() + dash + 1, &end, 16);
  if (end != line.c_str() + space) return false;
  const std::string permissions = line.substr(space + 1, 4);
  const std::size_t path = line.find('/', space);
  // In "r-xp" index 1 is the write flag; without a path the pages may have no file to be read from
  // again.
  mapping->readOnlyFile =
      permissions.size() == 4 && permissions[1] != 'w' && path != std::string::npos;
  return true;
}

// "Anonymous: N kB": the pages of the mapping that are private copies.
bool HasPrivateCopies(const std::string& line) {
  return std::strtoull(line.c_str() + sizeof "Anonymous:" - 1, nullptr, 10) != 0;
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
      // A mapping written to and then made read-only still has private copies, which MADV_DONTNEED
      // would discard.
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
