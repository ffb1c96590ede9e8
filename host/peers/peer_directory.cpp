// An entry is a short text file, "window-<pid>-<handle>":
//   process <pid>
//   started <start time>
//   window <handle>
//   class <UTF-16 units in hex>
//   title <UTF-16 units in hex>
// Texts are written in hex so that no title can break the format.
#include "host/peers/peer_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "host/system/diagnostics.h"
#include "host/system/folder_trust.h"
#include "host/system/processes.h"
#include "host/system/regular_files.h"
#include "host/system/text_fields.h"
#include "host/system/utf8.h"

namespace host {

namespace {

constexpr const char* kEntryPrefix = "window-";
constexpr const char* kSocketPrefix = "raise-";
constexpr std::size_t kLargestEntry = 4096;

bool Trusted(const struct stat& status) { return DistrustOf(status).empty(); }

std::string FormatEntry(const PeerEntry& entry) {
  return "process " + std::to_string(entry.process) + "\nstarted " +
         std::to_string(entry.startTime) + "\nwindow " + std::to_string(entry.window) + "\nclass " +
         HexOfUnits(entry.className) + "\ntitle " + HexOfUnits(entry.title) + "\n";
}

// The value of a "key value" line whose key is `key`, its leading blanks
// passed over (an empty text's hex is empty); none for another key.
std::optional<std::string_view> ValueOf(std::string_view line, std::string_view key) {
  if (line.substr(0, key.size()) != key) return std::nullopt;
  line.remove_prefix(key.size());
  if (!line.empty() && line.front() != ' ') return std::nullopt;
  const std::size_t start = line.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string_view{} : line.substr(start);
}

bool ParseEntry(const std::string& text, PeerEntry* entry) {
  const std::vector<std::string_view> lines = TextLines(text);
  if (lines.size() < 5) return false;
  const std::optional<std::string_view> process = ValueOf(lines[0], "process");
  const std::optional<std::string_view> started = ValueOf(lines[1], "started");
  const std::optional<std::string_view> window = ValueOf(lines[2], "window");
  const std::optional<std::string_view> classHex = ValueOf(lines[3], "class");
  const std::optional<std::string_view> titleHex = ValueOf(lines[4], "title");
  if (!process || !started || !window || !classHex || !titleHex) return false;
  const std::optional<pid_t> processId = ParseDecimal(*process, 1, kLargestProcessId);
  const std::optional<std::uint64_t> startTime = ParseDecimal<std::uint64_t>(*started);
  const std::optional<std::uint32_t> handle = ParseDecimal<std::uint32_t>(*window);
  if (!processId || !startTime || !handle) return false;
  entry->process = *processId;
  entry->startTime = *startTime;
  entry->window = *handle;
  return UnitsOfHex(*classHex, &entry->className) && UnitsOfHex(*titleHex, &entry->title);
}

// The contents of a trusted regular file, read without following links.
std::optional<std::string> ReadTrustedFile(const std::string& path) {
  int descriptor = files::OpenRegularFile(path, files::Links::Refuse);
  if (descriptor < 0) return std::nullopt;
  struct stat status {};
  std::string content(kLargestEntry, '\0');
  ssize_t length = -1;
  if (fstat(descriptor, &status) == 0 && Trusted(status)) {
    length = read(descriptor, content.data(), content.size());
  }
  close(descriptor);
  if (length < 0) return std::nullopt;
  content.resize(static_cast<std::size_t>(length));
  return content;
}

std::string DirectoryPath() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && *runtime != 0) return std::string(runtime) + "/wenlox";
  return "/tmp/wenlox-" + std::to_string(getuid());
}

// Why the directory is not to be used; empty when it is.
std::string Distrust(const std::string& path) {
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return ReasonOf(errno);
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) return ReasonOf(errno);
  if (S_ISLNK(status.st_mode)) return "it is a link";
  if (!S_ISDIR(status.st_mode)) return "it is not a folder";
  return DistrustOf(status);
}

}  // namespace

std::optional<std::string> PeerDirectory() {
  const std::string path = DirectoryPath();
  const std::string distrust = Distrust(path);
  if (distrust.empty()) return path;
  SayOnce("peers", "cannot use " + path + " to find other copies of Wenlox (" + distrust +
                       "); only the lock on the device keeps a second copy out");
  return std::nullopt;
}

std::optional<std::uint64_t> ProcessStartTime(pid_t process) {
  const std::optional<ProcessStat> stat = ReadProcessStat(process);
  if (!stat) return std::nullopt;
  return stat->startTime;
}

std::string EntryFileName(pid_t process, std::uint32_t window) {
  return kEntryPrefix + std::to_string(process) + "-" + std::to_string(window);
}

bool ProcessRunsSince(pid_t process, std::uint64_t startTime) {
  const std::optional<std::uint64_t> started = ProcessStartTime(process);
  return started && *started == startTime;
}

std::string RequestSocketName(pid_t process, std::uint64_t startTime) {
  return kSocketPrefix + std::to_string(process) + "-" + std::to_string(startTime);
}

// A socket "raise-<pid>-<start>" whose process has ended (or an older
// "raise-<pid>" of a process id no longer in use).
void RemoveStaleRequestSockets(const std::string& directory) {
  DIR* listing = opendir(directory.c_str());
  if (listing == nullptr) return;
  while (const dirent* item = readdir(listing)) {
    const std::string name = item->d_name;
    if (!name.starts_with(kSocketPrefix)) continue;
    const std::vector<std::string_view> parts =
        SplitFields(std::string_view(name).substr(std::strlen(kSocketPrefix)), '-');
    const std::optional<pid_t> process = ParseDecimal(parts[0], 1, kLargestProcessId);
    const bool withStart = parts.size() == 2;
    const std::optional<std::uint64_t> started =
        withStart ? ParseDecimal<std::uint64_t>(parts[1]) : std::nullopt;
    if (!process || parts.size() > 2 || (withStart && !started)) continue;
    const bool running =
        started ? ProcessRunsSince(*process, *started) : ProcessStartTime(*process).has_value();
    struct stat status {};
    if (running || fstatat(dirfd(listing), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISSOCK(status.st_mode) || status.st_uid != getuid()) {
      continue;
    }
    unlinkat(dirfd(listing), name.c_str(), 0);
  }
  closedir(listing);
}

bool WriteEntry(const std::string& path, const PeerEntry& entry) {
  return files::ReplaceFile(path, FormatEntry(entry), files::Sync::None);
}

std::vector<FoundEntry> ReadEntries(const std::string& directory) {
  std::vector<FoundEntry> entries;
  DIR* listing = opendir(directory.c_str());
  if (listing == nullptr) return entries;
  while (dirent* item = readdir(listing)) {
    std::string name = item->d_name;
    if (!name.starts_with(kEntryPrefix)) continue;
    std::string path = directory;
    path += "/";
    path += name;
    std::optional<std::string> content = ReadTrustedFile(path);
    FoundEntry found{path, {}};
    if (content && ParseEntry(*content, &found.entry)) entries.push_back(std::move(found));
  }
  closedir(listing);
  return entries;
}

}  // namespace host
