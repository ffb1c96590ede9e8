// CreateProcessW and CloseHandle over posix_spawn, and the started
// programs followed until they end.
#include "host/system/started_programs.h"

#include <spawn.h>
#include <sys/syscall.h>
#include <sys/timerfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <map>
#include <set>
#include <string>

#include "host/system/diagnostics.h"
#include "host/system/event_source.h"
#include "host/system/utf8.h"
#include "platform/processes.h"

namespace host {

namespace {

constexpr std::uint32_t kFirstProcessHandle = 0x00E00000u;
constexpr std::int64_t kMillisecondsPerSecond = 1000;
constexpr long kNanosecondsPerMillisecond = 1000000;

struct Running {
  std::string path;
  int endDescriptor = -1;    // the pidfd: readable once the process has ended
  int limitDescriptor = -1;  // the timerfd: readable at the limit
  bool endedAtLimit = false;
};

struct StartedPrograms {
  std::int64_t limitMs = kStartedProgramLimitMs;
  std::map<pid_t, Running> running;
  std::vector<StartedProgramEnd> ends;
  std::set<std::uint32_t> openHandles;
  std::uint32_t nextHandle = kFirstProcessHandle;
};

StartedPrograms programs;

// The arguments: words between blanks, as the program's command line is.
std::vector<std::string> ArgumentsOf(const std::string& path, LPCWSTR commandLine) {
  std::vector<std::string> arguments{path};
  if (commandLine == nullptr) return arguments;
  const std::string line = ToUtf8(commandLine);
  std::size_t at = 0;
  while ((at = line.find_first_not_of(" \t", at)) != std::string::npos) {
    const std::size_t end = line.find_first_of(" \t", at);
    arguments.push_back(line.substr(at, end - at));
    at = end;
  }
  return arguments;
}

DWORD DeviceErrorOf(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM:
      return ERROR_ACCESS_DENIED;
    case ENOEXEC:
      return ERROR_BAD_EXE_FORMAT;
    case ENOMEM:
    case EAGAIN:
      return ERROR_NOT_ENOUGH_MEMORY;
    default:
      return ERROR_GEN_FAILURE;
  }
}

// The device's signals are not the program's: it starts with none blocked
// and every one at its default, in a process group of its own, so that its
// end at the limit takes what it started too.
int Spawn(const std::string& path, const std::vector<std::string>& arguments, pid_t* process) {
  std::vector<char*> words;
  words.reserve(arguments.size() + 1);
  for (const std::string& argument : arguments)
    words.push_back(const_cast<char*>(argument.c_str()));
  words.push_back(nullptr);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  sigset_t all;
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  const int error = posix_spawn(process, path.c_str(), nullptr, &attributes, words.data(), environ);
  posix_spawnattr_destroy(&attributes);
  return error;
}

void Forget(pid_t process) {
  const auto found = programs.running.find(process);
  if (found == programs.running.end()) return;
  for (const int descriptor : {found->second.endDescriptor, found->second.limitDescriptor}) {
    if (descriptor < 0) continue;
    UnwatchDescriptor(descriptor);
    close(descriptor);
  }
  programs.running.erase(found);
}

// Answers whether it had ended; then it is recorded and forgotten. One
// that cannot be waited for (a process that ignores SIGCHLD has its
// children reaped for it) has ended too.
bool Collect(pid_t process) {
  int status = 0;
  if (waitpid(process, &status, WNOHANG) == 0) return false;
  programs.ends.push_back({process, programs.running[process].endedAtLimit, status});
  Forget(process);
  return true;
}

std::string LimitText() {
  const std::int64_t limitMs = programs.limitMs;
  if (limitMs % kMillisecondsPerSecond != 0) return std::to_string(limitMs) + " ms";
  return std::to_string(limitMs / kMillisecondsPerSecond) + " s";
}

// The process stays unreaped until it is collected, so its id, which is
// its group's, cannot name another meanwhile.
void EndAtLimit(pid_t process) {
  if (Collect(process)) return;
  Running& program = programs.running[process];
  kill(-process, SIGKILL);
  program.endedAtLimit = true;
  Say(program.path + " still ran after " + LimitText() + " and was ended");
  UnwatchDescriptor(program.limitDescriptor);
  close(program.limitDescriptor);
  program.limitDescriptor = -1;
}

int LimitTimer() {
  const int timer = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
  if (timer < 0) return -1;
  itimerspec limit{};
  limit.it_value.tv_sec = static_cast<time_t>(programs.limitMs / kMillisecondsPerSecond);
  limit.it_value.tv_nsec =
      static_cast<long>(programs.limitMs % kMillisecondsPerSecond) * kNanosecondsPerMillisecond;
  if (limit.it_value.tv_sec == 0 && limit.it_value.tv_nsec == 0) limit.it_value.tv_nsec = 1;
  timerfd_settime(timer, 0, &limit, nullptr);
  return timer;
}

// Answers false, the process ended again, when nothing could wake the wait
// at its end (a kernel without pidfds, or no descriptors left).
bool Follow(pid_t process, const std::string& path) {
  // The C library's pidfd_open lacks C linkage in some versions: the call
  // itself is made.
  const int endDescriptor = static_cast<int>(syscall(SYS_pidfd_open, process, 0));
  if (endDescriptor < 0) {
    SayOnce("pidfd", "a started program cannot be followed: " + ReasonOf(errno));
    kill(-process, SIGKILL);
    waitpid(process, nullptr, 0);
    return false;
  }
  Running& program = programs.running[process];
  program.path = path;
  program.endDescriptor = endDescriptor;
  WatchDescriptor(endDescriptor, [process] { Collect(process); });
  program.limitDescriptor = LimitTimer();
  if (program.limitDescriptor >= 0) {
    WatchDescriptor(program.limitDescriptor, [process] { EndAtLimit(process); });
  }
  return true;
}

HANDLE NewHandle() {
  const std::uint32_t handle = programs.nextHandle++;
  programs.openHandles.insert(handle);
  return static_cast<HANDLE>(handle);
}

bool IsAsTheDeviceTakesIt(SECURITY_ATTRIBUTES* processAttributes,
                          SECURITY_ATTRIBUTES* threadAttributes, BOOL inheritHandles,
                          DWORD creationFlags, void* environment, LPCWSTR currentDirectory,
                          STARTUPINFOW* startupInfo) {
  return processAttributes == nullptr && threadAttributes == nullptr && inheritHandles == FALSE &&
         creationFlags == 0 && environment == nullptr && currentDirectory == nullptr &&
         startupInfo == nullptr;
}

}  // namespace

void SetStartedProgramLimit(std::int64_t limitMs) { programs.limitMs = limitMs < 0 ? 0 : limitMs; }

const std::vector<StartedProgramEnd>& StartedProgramEnds() { return programs.ends; }

int RunningStartedPrograms() { return static_cast<int>(programs.running.size()); }

void EndStartedPrograms() {
  while (!programs.running.empty()) {
    const pid_t process = programs.running.begin()->first;
    kill(-process, SIGKILL);
    waitpid(process, nullptr, 0);
    Forget(process);
  }
  const std::int64_t limitMs = programs.limitMs;
  programs = StartedPrograms{};
  programs.limitMs = limitMs;
}

}  // namespace host

BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine,
                    SECURITY_ATTRIBUTES* processAttributes, SECURITY_ATTRIBUTES* threadAttributes,
                    BOOL inheritHandles, DWORD creationFlags, void* environment,
                    LPCWSTR currentDirectory, STARTUPINFOW* startupInfo,
                    PROCESS_INFORMATION* information) {
  if (applicationName == nullptr || *applicationName == 0 || information == nullptr ||
      !host::IsAsTheDeviceTakesIt(processAttributes, threadAttributes, inheritHandles,
                                  creationFlags, environment, currentDirectory, startupInfo)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string path = host::ToUtf8(applicationName);
  pid_t process = 0;
  const int error = host::Spawn(path, host::ArgumentsOf(path, commandLine), &process);
  if (error != 0) {
    SetLastError(host::DeviceErrorOf(error));
    return FALSE;
  }
  if (!host::Follow(process, path)) {
    SetLastError(ERROR_GEN_FAILURE);
    return FALSE;
  }
  information->hProcess = host::NewHandle();
  information->hThread = host::NewHandle();
  information->dwProcessId = static_cast<DWORD>(process);
  information->dwThreadId = static_cast<DWORD>(process);
  return TRUE;
}

BOOL CloseHandle(HANDLE handle) {
  if (host::programs.openHandles.erase(static_cast<std::uint32_t>(handle)) == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}
