// The mappings come from /proc/self/maps, which the kernel writes without
// walking the pages (unlike smaps, which counts every page of every
// mapping); whether a mapping holds a private copy of any page comes from
// /proc/self/pagemap, and only for the read-only file mappings. Both are
// read into fixed buffers, so that giving pages back takes none from the
// heap.
#include "host/system/resident_pages.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

namespace host {
namespace {

struct Mapping {
  std::uintptr_t start = 0;
  std::uintptr_t end = 0;
};

constexpr std::size_t kPageBytes = 4096;
// A line of maps is a few dozen bytes and a path; a longer line is one
// mapping fewer to give back.
constexpr std::size_t kMapsReadBytes = 8192;
constexpr std::size_t kPageEntriesPerRead = 512;
constexpr std::uint64_t kPresent = std::uint64_t{1} << 63;
constexpr std::uint64_t kFileOrShared = std::uint64_t{1} << 61;

std::optional<std::uintptr_t> HexAddress(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::uintptr_t value = 0;
  for (char c : text) {
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return std::nullopt;
    value = value << 4 | static_cast<std::uintptr_t>(digit);
  }
  return value;
}

// "start-end perms offset device inode path": a mapping of a file (a path)
// that cannot be written.
std::optional<Mapping> ReadOnlyFileMapping(std::string_view line) {
  const std::size_t dash = line.find('-');
  const std::size_t space = line.find(' ');
  if (dash == std::string_view::npos || space == std::string_view::npos || dash > space ||
      line.size() < space + 5 || line[space + 2] == 'w' || line.find(" /", space) == line.npos) {
    return std::nullopt;
  }
  const std::optional<std::uintptr_t> start = HexAddress(line.substr(0, dash));
  const std::optional<std::uintptr_t> end = HexAddress(line.substr(dash + 1, space - dash - 1));
  if (!start || !end || *end <= *start) return std::nullopt;
  return Mapping{*start, *end};
}

// Whether every present page of the mapping is its file's own page: one
// that the process wrote (relocations, a debugger's breakpoint) is the only
// copy of what it holds. A mapping whose pages cannot be read counts as
// holding such a page.
bool HoldsOnlyFilePages(int pagemap, const Mapping& mapping) {
  std::uint64_t entries[kPageEntriesPerRead];
  for (std::uintptr_t page = mapping.start / kPageBytes; page < mapping.end / kPageBytes;) {
    const std::size_t count =
        std::min<std::uintptr_t>(kPageEntriesPerRead, mapping.end / kPageBytes - page);
    const ssize_t length = pread(pagemap, entries, count * sizeof entries[0],
                                 static_cast<off_t>(page * sizeof entries[0]));
    if (length != static_cast<ssize_t>(count * sizeof entries[0])) return false;
    for (std::size_t index = 0; index < count; ++index) {
      if ((entries[index] & kPresent) && !(entries[index] & kFileOrShared)) return false;
    }
    page += count;
  }
  return true;
}

void GiveBackIfClean(int pagemap, std::string_view line) {
  const std::optional<Mapping> mapping = ReadOnlyFileMapping(line);
  if (!mapping || !HoldsOnlyFilePages(pagemap, *mapping)) return;
  madvise(reinterpret_cast<void*>(mapping->start), mapping->end - mapping->start, MADV_DONTNEED);
}

// Each whole line of maps in turn; a read that ends within a line keeps
// its start for the next one.
void ForEachMappingLine(int maps, int pagemap) {
  char text[kMapsReadBytes];
  std::size_t kept = 0;
  for (ssize_t length; (length = read(maps, text + kept, sizeof text - kept)) > 0;) {
    std::string_view rest(text, kept + static_cast<std::size_t>(length));
    for (std::size_t end; (end = rest.find('\n')) != std::string_view::npos;) {
      GiveBackIfClean(pagemap, rest.substr(0, end));
      rest.remove_prefix(end + 1);
    }
    kept = rest.size() == sizeof text ? 0 : rest.size();
    std::copy(rest.end() - static_cast<std::ptrdiff_t>(kept), rest.end(), text);
  }
}

}  // namespace

void GiveBackCleanFilePages() {
  const int maps = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  const int pagemap = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
  if (maps >= 0 && pagemap >= 0) ForEachMappingLine(maps, pagemap);
  if (maps >= 0) close(maps);
  if (pagemap >= 0) close(pagemap);
}

}  // namespace host
