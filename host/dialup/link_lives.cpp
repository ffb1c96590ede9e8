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
constexpr std::uint32_t kLifeMask = (1u << kLifeBits) - 1;
// An odd factor: every handle has another restarted handle.
constexpr std::uint32_t kRestartFactor = 2654435761u;
constexpr std::uint32_t kRestartStep = 0x9E3779B9u;

std::string& BootIdFile() {
  static std::string path;
  return path;
}

std::uint32_t HashOf(const std::string& text) {
  std::uint32_t hash = kHashStart;
  for (const unsigned char byte : text) hash = (hash ^ byte) * kHashFactor;
  return hash;
}

// Far more than the lives of every interface a machine has.
constexpr std::size_t kLargestLivesFile = std::size_t{1024} * 1024;

}  // namespace

DWORD LifeHandle(const std::string& bootId, int index, std::uint32_t life) {
  const std::uint32_t named = (static_cast<std::uint32_t>(index) << kLifeBits) + life;
  const DWORD handle = HashOf(bootId) ^ named;
  return handle != 0 ? handle : 1;
}

DWORD RestartedHandle(DWORD handle) {
  const DWORD next = handle * kRestartFactor + kRestartStep;
  return next != 0 && next != handle ? next : handle + 1;
}

std::string LifeStartsPath() {
  const std::string folder = DataFolder();
  return folder.empty() ? "" : folder + kLivesFile;
}

std::string ReadBootId() {
  const std::string& chosen = BootIdFile();
  std::ifstream file(chosen.empty() ? kKernelBootId : chosen.c_str());
  std::string id;
  std::getline(file, id);
  return id;
}

void UseBootIdFile(const std::string& path) { BootIdFile() = path; }

// The first line is the boot's identity, then one life a line, in decimal:
// its handle, the two counts, the interface's index and the life number.
std::vector<LifeStart> ReadLifeStarts(const std::string& bootId) {
  const files::FileContent content =
      files::ReadRegularFile(LifeStartsPath(), kLargestLivesFile, files::Links::Refuse);
  std::istringstream file(content.bytes);
  std::string line;
  if (bootId.empty() || !std::getline(file, line) || line != bootId) return {};
  std::vector<LifeStart> starts;
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    LifeStart start{};
    if (!(fields >> start.handle >> start.sent >> start.received)) return starts;
    if (!(fields >> start.index >> start.life)) {
      const std::uint32_t named = start.handle ^ HashOf(bootId);
      start.index = static_cast<int>(named >> kLifeBits);
      start.life = named & kLifeMask;
    }
    starts.push_back(start);
  }
  return starts;
}

bool KeepLifeStarts(const std::string& bootId, const std::vector<LifeStart>& starts) {
  const std::string path = LifeStartsPath();
  if (bootId.empty() || path.empty() || !MakeParentDirectories(path)) return false;
  std::ostringstream text;
  text << bootId << '\n';
  for (const LifeStart& start : starts) {
    text << start.handle << ' ' << start.sent << ' ' << start.received << ' ' << start.index << ' '
         << start.life << '\n';
  }
  return files::ReplaceFile(path, text.str());
}

}  // namespace host::dialup
