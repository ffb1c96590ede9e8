// Tool help over the host's processes. The emulated device is the user's
// own: it lists only the processes of this user, each by the base name of
// its program file (/proc/<pid>/exe). The command name is never used, since
// any process can set its own; a process whose program file cannot be
// read (one that has ended, a kernel thread) or that ends while the list is
// made is left out.
//
// The program that runs on the device has the device's own executable
// name, whatever its file is called here: this process, and the copy that
// holds the lock on the same device's files. Every other process keeps its
// file's name, a copy of Wenlox with another home and `wenlox --status`
// among them, so that only a copy on the same files counts as running.
//
// The scan is part of every start, so it looks at each process as little as
// it can: the owner of its folder first, one link for its program file, and
// only then its line of the kernel. The kernel's own threads, most of the
// processes of a machine, run no program file and are known at once, from
// one read, as the children of the kernel's thread maker.
#include "host/system/processes.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <string_view>
#include <utility>

#include "host/system/device_lock.h"
#include "host/system/text_fields.h"
#include "host/system/utf8.h"
#include "platform/toolhelp.h"

namespace host {

namespace {

constexpr std::uint32_t kFirstSnapshotHandle = 0x00D00000u;
constexpr DWORD kFirstScriptedProcessId = 1000;
constexpr char16_t kDeviceExecutable[] = u"Wenlox2.exe";

struct ProcessRecord {
  DWORD processId = 0;
  DWORD parentId = 0;
  DWORD threads = 0;
  std::u16string executable;
};

struct Snapshot {
  std::vector<ProcessRecord> processes;
  std::size_t next = 0;
};

struct ProcessState {
  bool scripted = false;
  std::vector<std::u16string> scriptedNames;
  bool failNextSnapshot = false;
  std::map<std::uint32_t, Snapshot> snapshots;
  std::uint32_t nextHandle = kFirstSnapshotHandle;
};

ProcessState state;

std::string BaseName(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool ReadExecutableName(const std::string& directory, std::string* name) {
  char target[4096];
  ssize_t length = readlink((directory + "/exe").c_str(), target, sizeof target - 1);
  if (length <= 0) return false;
  std::string path(target, static_cast<std::size_t>(length));
  const std::string deleted = " (deleted)";
  if (path.size() > deleted.size() && path.ends_with(deleted)) {
    path.resize(path.size() - deleted.size());
  }
  *name = BaseName(path);
  return !name->empty();
}

bool RunsOnThisDevice(pid_t process) { return process == getpid() || process == DeviceHolder(); }

bool OfThisUser(const std::string& directory, uid_t user) {
  struct stat status {};
  return stat(directory.c_str(), &status) == 0 && status.st_uid == user;
}

// The fields of /proc/<pid>/stat, numbered from 1 as the kernel numbers them.
constexpr std::size_t kStateField = 3;
constexpr std::size_t kParentField = 4;
constexpr std::size_t kFlagsField = 9;
constexpr std::size_t kThreadsField = 20;
constexpr std::size_t kStartTimeField = 22;
// The command name (field 2) is at most 64 bytes, so the fields up to the
// start time always fit.
constexpr std::size_t kLargestStatRead = 1024;

// The fields from the state to the start time, which follow the command
// name; the name may itself hold blanks and parentheses, so they start after
// its last ')'. Taken in place, without the heap: every process of a scan is
// read so. False when the line holds fewer.
using StatFields = std::array<std::string_view, kStartTimeField - kStateField + 1>;
bool FieldsAfterName(std::string_view line, StatFields* fields) {
  const std::size_t nameEnd = line.rfind(") ");
  if (nameEnd == std::string_view::npos) return false;
  line.remove_prefix(nameEnd + 2);
  for (std::string_view& field : *fields) {
    const std::size_t end = line.find_first_of(" \n");
    if (end == std::string_view::npos) return false;
    field = line.substr(0, end);
    line.remove_prefix(end + 1);
  }
  return true;
}

// The kernel makes its threads through one thread of its own, kthreadd,
// process 2 wherever the kernel's threads are seen at all; in a namespace of
// processes that hides them, process 2 is an ordinary one and none is
// taken for the kernel's.
constexpr pid_t kKernelThreadMaker = 2;
constexpr std::uint32_t kKernelThreadFlag = 0x00200000;  // PF_KTHREAD
constexpr std::size_t kChildrenReadBytes = 4096;

// The kernel's threads, in ascending order: the thread maker and its
// children. Empty when process 2 is not the kernel's.
std::vector<pid_t> KernelThreads() {
  std::vector<pid_t> threads;
  const std::optional<ProcessStat> maker = ReadProcessStat(kKernelThreadMaker);
  if (!maker || !(maker->flags & kKernelThreadFlag)) return threads;
  const int descriptor = open("/proc/2/task/2/children", O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return threads;
  threads.push_back(kKernelThreadMaker);
  // "3 4 5 ": each number ends in a blank, so a read that stops within one
  // keeps its digits for the next.
  char digits[kChildrenReadBytes];
  std::size_t kept = 0;
  for (ssize_t length; (length = read(descriptor, digits + kept, sizeof digits - kept)) > 0;) {
    const std::string_view text(digits, kept + static_cast<std::size_t>(length));
    const std::size_t end = text.rfind(' ');
    if (end == std::string_view::npos) break;
    for (std::string_view number : SplitFields(text.substr(0, end), ' ')) {
      if (const std::optional<pid_t> child = ParseDecimal(number, 1, kLargestProcessId)) {
        threads.push_back(*child);
      }
    }
    kept = text.size() - end - 1;
    std::copy(text.begin() + static_cast<std::ptrdiff_t>(end) + 1, text.end(), digits);
  }
  close(descriptor);
  std::sort(threads.begin(), threads.end());
  return threads;
}

std::vector<ProcessRecord> RealProcesses() {
  std::vector<ProcessRecord> processes;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return processes;
  const uid_t user = getuid();
  const std::vector<pid_t> kernelThreads = KernelThreads();
  while (dirent* entry = readdir(proc)) {
    const std::optional<pid_t> processId = ParseDecimal(entry->d_name, 1, kLargestProcessId);
    if (!processId || std::binary_search(kernelThreads.begin(), kernelThreads.end(), *processId)) {
      continue;
    }
    std::string directory = std::string("/proc/") + entry->d_name;
    std::string name;
    if (!OfThisUser(directory, user) || !ReadExecutableName(directory, &name)) continue;
    ProcessRecord record;
    record.processId = static_cast<DWORD>(*processId);
    record.executable = RunsOnThisDevice(*processId) ? kDeviceExecutable : FromUtf8(name);
    if (const std::optional<ProcessStat> stat = ReadProcessStat(*processId)) {
      record.parentId = static_cast<DWORD>(stat->parent);
      record.threads = stat->threads;
    }
    processes.push_back(std::move(record));
  }
  closedir(proc);
  return processes;
}

std::vector<ProcessRecord> ScriptedProcesses() {
  std::vector<ProcessRecord> processes;
  for (std::size_t i = 0; i < state.scriptedNames.size(); ++i) {
    ProcessRecord record;
    record.processId =
        i == 0 ? static_cast<DWORD>(getpid()) : kFirstScriptedProcessId + static_cast<DWORD>(i);
    record.threads = 1;
    record.executable = state.scriptedNames[i];
    processes.push_back(std::move(record));
  }
  return processes;
}

void Fill(const ProcessRecord& record, PROCESSENTRY32* entry) {
  *entry = PROCESSENTRY32{};
  entry->dwSize = sizeof(PROCESSENTRY32);
  entry->th32ProcessID = record.processId;
  entry->th32ParentProcessID = record.parentId;
  entry->cntThreads = record.threads;
  std::size_t length = record.executable.size();
  if (length > MAX_PATH - 1) length = MAX_PATH - 1;
  record.executable.copy(entry->szExeFile, length);
}

// The walk's next record, or FALSE with the device's error.
BOOL Walk(HANDLE snapshot, PROCESSENTRY32* entry, bool fromStart) {
  auto found = state.snapshots.find(snapshot);
  if (found == state.snapshots.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (entry == nullptr || entry->dwSize != sizeof(PROCESSENTRY32)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Snapshot& walk = found->second;
  if (fromStart) walk.next = 0;
  if (walk.next >= walk.processes.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  Fill(walk.processes[walk.next++], entry);
  return TRUE;
}

}  // namespace

// Read with plain calls: a scan reads this of every process, and a stream
// costs more than the read.
std::optional<ProcessStat> ReadProcessStat(pid_t process) {
  char line[kLargestStatRead];
  const std::string path = "/proc/" + std::to_string(process) + "/stat";
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return std::nullopt;
  const ssize_t length = read(descriptor, line, sizeof line);
  close(descriptor);
  if (length <= 0) return std::nullopt;
  StatFields fields;
  if (!FieldsAfterName(std::string_view(line, static_cast<std::size_t>(length)), &fields)) {
    return std::nullopt;
  }
  const auto field = [&fields](std::size_t number) { return fields[number - kStateField]; };
  const std::optional<pid_t> parent = ParseDecimal(field(kParentField), 0, kLargestProcessId);
  const std::optional<std::uint32_t> flags = ParseDecimal<std::uint32_t>(field(kFlagsField));
  const std::optional<std::uint32_t> threads = ParseDecimal<std::uint32_t>(field(kThreadsField));
  const std::optional<std::uint64_t> startTime =
      ParseDecimal<std::uint64_t>(field(kStartTimeField));
  if (field(kStateField).size() != 1 || !parent || !flags || !threads || !startTime) {
    return std::nullopt;
  }
  return ProcessStat{field(kStateField).front(), *parent, *flags, *threads, *startTime};
}

void SetScriptedProcesses(std::vector<std::u16string> names) {
  state.scripted = true;
  state.scriptedNames = std::move(names);
}

void UseRealProcesses() {
  state.scripted = false;
  state.scriptedNames.clear();
}

void FailNextProcessSnapshot() { state.failNextSnapshot = true; }

void ResetProcesses() { state = ProcessState{}; }

}  // namespace host

HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD) {
  if (!(flags & TH32CS_SNAPPROCESS)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  if (host::state.failNextSnapshot) {
    host::state.failNextSnapshot = false;
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return INVALID_HANDLE_VALUE;
  }
  std::uint32_t handle = host::state.nextHandle++;
  host::state.snapshots[handle].processes =
      host::state.scripted ? host::ScriptedProcesses() : host::RealProcesses();
  return static_cast<HANDLE>(handle);
}

BOOL Process32First(HANDLE snapshot, PROCESSENTRY32* entry) {
  return host::Walk(snapshot, entry, true);
}

BOOL Process32Next(HANDLE snapshot, PROCESSENTRY32* entry) {
  return host::Walk(snapshot, entry, false);
}

BOOL CloseToolhelp32Snapshot(HANDLE snapshot) {
  if (host::state.snapshots.erase(snapshot) == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}
