/*
 * Names the lives of interfaces and keeps their starting counts in a file for the current boot.
 * LifeHandle mixes the boot's identity into each handle, and the same identity heads the file, so
 * ReadLifeStarts can reject what an earlier boot left. KeepLifeStarts replaces the whole file, so
 * a caller that adds a start passes the others along too.
 */
#include "host/dialup/link_lives.h"

#include <fstream>
#include <sstream>

#include "host/system/device_paths.h"
#include "host/system/regular_files.h"

namespace host::dialup {

namespace {

constexpr char kKernelBootId[] = "/proc/sys/kernel/random/boot_id";
constexpr char kLivesFile[] = "/link-lives";
constexpr std::uint32_t kHashStart = 2166136261u;  // FNV-1a, 32 bits
constexpr std::uint32_t kHashFactor = 16777619u;
constexpr int kLifeBits = 16;

std::string& BootIdFile() {
  static std::string path;
  return path;
}

// Unsigned bytes and wrapping multiplication give every process the same hash.
std::uint32_t HashOf(const std::string& text) {
  std::uint32_t hash = kHashStart;
  for (const unsigned char byte : text) hash = (hash ^ byte) * kHashFactor;
  return hash;
}

std::string LivesPath() {
  const std::string folder = DataFolder();
  // Without a data folder the path stays empty instead of pointing at the root directory.
  return folder.empty() ? "" : folder + kLivesFile;
}

// Far more than the lives of every interface a machine has.
constexpr std::size_t kLargestLivesFile = 1024 * 1024;

}  // namespace

DWORD LifeHandle(const std::string& bootId, int index, std::uint32_t life) {
  // Index 3 in life 2 gives 3 * 65536 + 2 = 196610.
  const std::uint32_t named = (static_cast<std::uint32_t>(index) << kLifeBits) + life;
  const DWORD handle = HashOf(bootId) ^ named;
  // 0 marks an interface that is down, so it cannot name a life.
  return handle != 0 ? handle : 1;
}

std::string ReadBootId() {
  const std::string& chosen = BootIdFile();
  std::ifstream file(chosen.empty() ? kKernelBootId : chosen.c_str());
  std::string id;
  std::getline(file, id);
  return id;
}

void UseBootIdFile(const std::string& path) { BootIdFile() = path; }

// The first line is the boot's identity, then one life a line: its handle
// and the two counts, in decimal.
std::vector<LifeStart> ReadLifeStarts(const std::string& bootId) {
  const files::FileContent content =
      files::ReadRegularFile(LivesPath(), kLargestLivesFile, files::Links::Refuse);
  std::istringstream file(content.bytes);
  std::string firstLine;
  // The empty identity is refused first, since it would match a file whose first line is empty.
  if (bootId.empty() || !std::getline(file, firstLine) || firstLine != bootId) return {};
  // Reading stops at the first entry that does not parse; the starts before it are still returned.
  std::vector<LifeStart> starts;
  LifeStart start{};
  while (file >> start.handle >> start.sent >> start.received) starts.push_back(start);
  return starts;
}

bool KeepLifeStarts(const std::string& bootId, const std::vector<LifeStart>& starts) {
  const std::string path = LivesPath();
  if (bootId.empty() || path.empty() || !MakeParentDirectories(path)) return false;
  std::ostringstream text;
  text << bootId << '\n';
  for (const LifeStart& start : starts) {
    text << start.handle << ' ' << start.sent << ' ' << start.received << '\n';
  }
  return files::ReplaceFile(path, text.str());
}

}  // namespace host::dialup
