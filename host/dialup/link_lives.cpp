#include "host/dialup/link_lives.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "host/system/device_paths.h"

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

std::uint32_t HashOf(const std::string& text) {
  std::uint32_t hash = kHashStart;
  for (const unsigned char byte : text) hash = (hash ^ byte) * kHashFactor;
  return hash;
}

std::string LivesPath() {
  const std::string folder = DataFolder();
  return folder.empty() ? "" : folder + kLivesFile;
}

bool WriteWhole(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".new";
  const int file = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (file < 0) return false;
  const bool written = write(file, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  if (close(file) == 0 && written && rename(temporary.c_str(), path.c_str()) == 0) return true;
  unlink(temporary.c_str());
  return false;
}

}  // namespace

DWORD LifeHandle(const std::string& bootId, int index, std::uint32_t life) {
  const std::uint32_t named = (static_cast<std::uint32_t>(index) << kLifeBits) + life;
  const DWORD handle = HashOf(bootId) ^ named;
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
  std::ifstream file(LivesPath());
  std::string firstLine;
  if (bootId.empty() || !std::getline(file, firstLine) || firstLine != bootId) return {};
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
  return WriteWhole(path, text.str());
}

}  // namespace host::dialup
