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
#include <fstream>
#include <sstream>

#include "host/system/diagnostics.h"
#include "host/system/regular_files.h"
#include "host/system/utf8.h"

namespace host {

namespace {

constexpr const char* kEntryPrefix = "window-";
constexpr const char* kSocketPrefix = "raise-";
constexpr std::size_t kLargestEntry = 4096;
constexpr int kStartTimeField = 22;

bool Trusted(const struct stat& status) {
  return status.st_uid == getuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::string FormatEntry(const PeerEntry& entry) {
  std::ostringstream out;
  out << "process " << entry.process << "\nstarted " << entry.startTime << "\nwindow "
      << entry.window << "\nclass " << HexOfUnits(entry.className) << "\ntitle "
      << HexOfUnits(entry.title) << "\n";
  return out.str();
}

bool ParseEntry(const std::string& text, PeerEntry* entry) {
  std::istringstream in(text);
  std::string key, classHex, titleHex;
  long long process = 0;
  bool complete = static_cast<bool>(in >> key >> process) && key == "process" &&
                  (in >> key >> entry->startTime) && key == "started" &&
                  (in >> key >> entry->window) && key == "window" && (in >> key) && key == "class";
  if (!complete) return false;
  // An empty text leaves its hex field empty, so the rest of each line is read.
  std::getline(in, classHex);
  if (!(in >> key) || key != "title") return false;
  std::getline(in, titleHex);
  auto trim = [](std::string value) { return value.erase(0, value.find_first_not_of(' ')); };
  entry->process = static_cast<pid_t>(process);
  return process > 0 && UnitsOfHex(trim(classHex), &entry->className) &&
         UnitsOfHex(trim(titleHex), &entry->title);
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
  if (status.st_uid != getuid()) return "it belongs to another user";
  if (!Trusted(status)) return "others than its owner can write in it";
  return "";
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
  std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return std::nullopt;
  std::size_t close = line.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(line.substr(close + 1));
  std::string field;
  for (int number = 3; fields >> field; ++number) {
    if (number == kStartTimeField) return std::strtoull(field.c_str(), nullptr, 10);
  }
  return std::nullopt;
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
    char* end = nullptr;
    const long process = std::strtol(name.c_str() + std::strlen(kSocketPrefix), &end, 10);
    const bool withStart = *end == '-';
    const std::uint64_t started = withStart ? std::strtoull(end + 1, nullptr, 10) : 0;
    const bool running = withStart ? ProcessRunsSince(static_cast<pid_t>(process), started)
                                   : ProcessStartTime(static_cast<pid_t>(process)).has_value();
    struct stat status {};
    if (running || process <= 0 ||
        fstatat(dirfd(listing), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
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
