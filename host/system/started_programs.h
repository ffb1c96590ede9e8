// The programs that the device starts (CreateProcessW): Linux processes
// spawned from the path as given, never through a shell, each in a process
// group of its own. The device's thread never waits for one: its end wakes
// the event source's wait (a pidfd among the watched descriptors), where it
// is collected, and one that still runs at its limit is ended with its
// group (a timer descriptor beside it).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <vector>

namespace host {

inline constexpr std::int64_t kStartedProgramLimitMs = 10000;

// How long a started program may run, on the real monotonic clock: the
// program runs in real time, also on a device whose clock is virtual. Boot
// sets it (DeviceConfig); programs already started keep theirs.
void SetStartedProgramLimit(std::int64_t limitMs);

struct StartedProgramEnd {
  pid_t process = 0;
  bool endedAtLimit = false;  // it still ran at its limit and was ended
  int status = 0;             // as waitpid gives it
};
// The started programs that ended and were collected since boot, in order.
const std::vector<StartedProgramEnd>& StartedProgramEnds();
// Those started and not collected yet.
int RunningStartedPrograms();

// Power-off: a program still running ends with the device, and every
// handle and record goes.
void EndStartedPrograms();

}  // namespace host
