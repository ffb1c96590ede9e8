// The directory that Wenlox processes of one user share, and the entries
// in it that describe their windows.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host {

// The shared directory, made (mode 0700) if it is missing; none when it
// cannot be made or is not to be trusted: not a directory of this user, or
// writable by group or others. Standard error says once why it is not used.
std::optional<std::string> PeerDirectory();

// When a process started (in clock ticks since boot); together with the
// process id it names a process, even after the id is used again.
std::optional<std::uint64_t> ProcessStartTime(pid_t process);
// Whether the process with that id is still the one that started then.
bool ProcessRunsSince(pid_t process, std::uint64_t startTime);

struct PeerEntry {
  pid_t process = 0;
  std::uint64_t startTime = 0;
  std::uint32_t window = 0;  // the handle inside its own process
  std::u16string className;
  std::u16string title;
};

std::string EntryFileName(pid_t process, std::uint32_t window);
std::string RequestSocketName(pid_t process, std::uint64_t startTime);
// Removes the request sockets of processes that have ended.
void RemoveStaleRequestSockets(const std::string& directory);

// Writes the entry whole (host/system/regular_files.h), mode 0600.
bool WriteEntry(const std::string& path, const PeerEntry& entry);
// The entries of the directory that are trusted: regular files of this
// user that nobody else can write, in the entry format.
struct FoundEntry {
  std::string path;
  PeerEntry entry;
};
std::vector<FoundEntry> ReadEntries(const std::string& directory);

}  // namespace host
