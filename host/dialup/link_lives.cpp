#include "host/dialup/link_lives.h"

#include <optional>
#include <string_view>
#include <vector>

#include "host/system/device_paths.h"
#include "host/system/regular_files.h"
#include "host/system/text_fields.h"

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

// Unsigned bytes and wrapping multiplication give every process the same hash.
std::uint32_t HashOf(const std::string& text) {
  std::uint32_t hash = kHashStart;
  for (const unsigned char byte : text) hash = (hash ^ byte) * kHashFactor;
  return hash;
}

// A boot's identity is a UUID and its line break.
constexpr std::size_t kLargestBootIdFile = 64;
// Far more than the lives of every interface a machine has.
constexpr std::size_t kLargestLivesFile = std::size_t{1024} * 1024;

// A line of the file: handle, counts, index and life number one space
// apart, or the handle and the counts alone, as earlier versions wrote.
std::optional<LifeStart> ReadLifeStart(std::string_view line, const std::string& bootId) {
  const std::vector<std::string_view> fields = SplitFields(line, ' ');
  if (fields.size() != 3 && fields.size() != 5) return std::nullopt;
  const std::optional<DWORD> handle = ParseDecimal<DWORD>(fields[0]);
  const std::optional<std::uint64_t> sent = ParseDecimal<std::uint64_t>(fields[1]);
  const std::optional<std::uint64_t> received = ParseDecimal<std::uint64_t>(fields[2]);
  if (!handle || !sent || !received) return std::nullopt;
  if (fields.size() == 3) {
    const std::uint32_t named = *handle ^ HashOf(bootId);
    return LifeStart{*handle, *sent, *received, static_cast<int>(named >> kLifeBits),
                     named & kLifeMask};
  }
  const std::optional<int> index = ParseDecimal<int>(fields[3]);
  const std::optional<std::uint32_t> life = ParseDecimal<std::uint32_t>(fields[4]);
  if (!index || !life) return std::nullopt;
  return LifeStart{*handle, *sent, *received, *index, *life};
}

}  // namespace

DWORD LifeHandle(const std::string& bootId, int index, std::uint32_t life) {
  // Index 3 in life 2 gives 3 * 65536 + 2 = 196610.
  const std::uint32_t named = (static_cast<std::uint32_t>(index) << kLifeBits) + life;
  const DWORD handle = HashOf(bootId) ^ named;
  // 0 marks an interface that is down, so it cannot name a life.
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
  const files::FileContent content =
      files::ReadRegularFile(chosen.empty() ? kKernelBootId : chosen, kLargestBootIdFile);
  const std::vector<std::string_view> lines = TextLines(content.bytes);
  return lines.empty() ? "" : std::string(lines.front());
}

void UseBootIdFile(const std::string& path) { BootIdFile() = path; }

// The first line is the boot's identity, then one life a line, in decimal:
// its handle, the two counts, the interface's index and the life number.
std::vector<LifeStart> ReadLifeStarts(const std::string& bootId) {
  const files::FileContent content =
      files::ReadRegularFile(LifeStartsPath(), kLargestLivesFile, files::Links::Refuse);
  const std::vector<std::string_view> lines = TextLines(content.bytes);
  if (bootId.empty() || lines.empty() || lines.front() != bootId) return {};
  std::vector<LifeStart> starts;
  for (std::size_t next = 1; next < lines.size(); ++next) {
    const std::optional<LifeStart> start = ReadLifeStart(lines[next], bootId);
    if (!start) return starts;
    starts.push_back(*start);
  }
  return starts;
}

bool KeepLifeStarts(const std::string& bootId, const std::vector<LifeStart>& starts) {
  const std::string path = LifeStartsPath();
  if (bootId.empty() || path.empty() || !MakeParentDirectories(path)) return false;
  std::string text = bootId + '\n';
  for (const LifeStart& start : starts) {
    text += std::to_string(start.handle) + ' ' + std::to_string(start.sent) + ' ' +
            std::to_string(start.received) + ' ' + std::to_string(start.index) + ' ' +
            std::to_string(start.life) + '\n';
  }
  return files::ReplaceFile(path, text);
}

}  // namespace host::dialup
