// The processes that tool help lists: the host's real ones from /proc, or a
// list that a test sets.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace host {

inline constexpr pid_t kLargestProcessId = std::numeric_limits<pid_t>::max();

// What the kernel's /proc/<pid>/stat tells of a process of the host.
struct ProcessStat {
  char state = 0;  // 'R' running, 'S' sleeping, 'Z' ended but not reaped, ...
  pid_t parent = 0;
  std::uint32_t flags = 0;  // the kernel's PF_ flags of the process
  std::uint32_t threads = 0;
  std::uint64_t startTime = 0;  // in clock ticks since boot
};
// None when there is no such process or its line makes no sense. Every
// reader of /proc/<pid>/stat goes through here.
std::optional<ProcessStat> ReadProcessStat(pid_t process);

// The snapshot lists exactly these executable names, this process first
// (so {u"Wenlox2.exe", u"Wenlox2.exe"} is this copy and one other).
void SetScriptedProcesses(std::vector<std::u16string> names);
// Back to the processes in /proc (the start and what ResetProcesses does).
void UseRealProcesses();
// The next CreateToolhelp32Snapshot fails, as when the device is short of memory.
void FailNextProcessSnapshot();

// Forgets the snapshots and the scripted list.
void ResetProcesses();

}  // namespace host
