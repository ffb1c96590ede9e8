// One tick against the Linux interfaces, with 1, 20, 21, 200 and 1000 veth
// links, every one up: the time it takes and the heap allocations that C++
// makes in it, after the first ticks have sized what is kept. More than 20
// do not fit the program's first list of active connections, so that the
// rows beyond it list them in the larger one.
//
// - PollOfOneTick: the poll alone. The target is the last of the links, so
//   every poll lists all the active connections, walks them to the end,
//   asks the target's state and reads its counts.
// - WholeTick: the program started on the scripted device with the same
//   links, its target connected: the timer's message, the poll, the
//   display's paint and the composition of the screen.
//
// The links are veth pairs made in network namespaces of the benchmark's
// own (this needs root): one end of each in the namespace the benchmark
// runs in, the other in a second one. The namespaces go when the benchmark
// ends, also when it fails or is interrupted; those of an earlier run that
// was killed go at the next start.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/start_up.h"
#include "host/events/scripted.h"
#include "host/host.h"
#include "platform/windows.h"
#include "tests/support/heap_allocations.h"
#include "tests/support/program_harness.h"
#include "tests/support/stand_in_display.h"
#include "tests/support/target_setting.h"
#include "tests/support/temporary_home.h"
#include "tests/support/veth_pair.h"
#include "traffic/connection_poll.h"

namespace {

// The tests' namespace names for the role "bench": wlx-bench-<pid>-<n>.
constexpr char kNamespaceRole[] = "bench";
constexpr char kNamespacePrefix[] = "wlx-bench-";
constexpr int kMostNamespaces = 16;
constexpr int kWarmUpTicks = 10;
constexpr std::int64_t kFarFutureMs = std::int64_t{1} << 50;

// The paths of the namespaces made, fixed buffers that a signal handler
// may read.
char madePaths[kMostNamespaces][128];
volatile std::sig_atomic_t madeCount = 0;

// The namespace the benchmark started in, to come back to after each run.
int startSpace = -1;

// What `ip netns del` does, in calls that a signal handler may make: the
// namespace's links go once nothing holds it any more.
void RemoveMadeNamespaces() {
  for (int made = 0; made < madeCount; ++made) {
    umount2(madePaths[made], MNT_DETACH);
    unlink(madePaths[made]);
  }
  madeCount = 0;
}

void RemoveOnSignal(int caught) {
  RemoveMadeNamespaces();
  std::signal(caught, SIG_DFL);
  std::raise(caught);
}

void RemoveOnFailure() {
  std::atexit(RemoveMadeNamespaces);
  for (int fatal : {SIGINT, SIGTERM, SIGHUP, SIGSEGV, SIGABRT, SIGBUS, SIGFPE}) {
    std::signal(fatal, RemoveOnSignal);
  }
}

// Namespaces of an earlier run whose process is gone: wlx-bench-<pid>-...
void RemoveLeftovers() {
  DIR* folder = opendir(harness::kNetworkNamespaceFolder);
  if (folder == nullptr) return;
  const std::size_t prefixLength = std::strlen(kNamespacePrefix);
  for (const dirent* entry = readdir(folder); entry != nullptr; entry = readdir(folder)) {
    if (std::strncmp(entry->d_name, kNamespacePrefix, prefixLength) != 0) continue;
    const long owner = std::strtol(entry->d_name + prefixLength, nullptr, 10);
    if (owner <= 0 || kill(static_cast<pid_t>(owner), 0) == 0 || errno != ESRCH) continue;
    const std::string path = std::string(harness::kNetworkNamespaceFolder) + entry->d_name;
    umount2(path.c_str(), MNT_DETACH);
    unlink(path.c_str());
  }
  closedir(folder);
}

// A namespace of the benchmark's, noted for removal; empty when it cannot be
// made.
std::string MakeNamespace() {
  if (madeCount >= kMostNamespaces) return {};
  std::string name = harness::MakeNetworkNamespace(kNamespaceRole);
  if (name.empty()) return {};
  std::snprintf(madePaths[madeCount], sizeof(madePaths[0]), "%s%s",
                harness::kNetworkNamespaceFolder, name.c_str());
  madeCount = madeCount + 1;
  return name;
}

// A namespace with `links` veth ends named wlx0, wlx1, ..., all of them up
// and running; answers its name, or an empty one when it cannot be made.
std::string MakeLinks(int links) {
  std::string space = MakeNamespace();
  const std::string peers = MakeNamespace();
  if (space.empty() || peers.empty()) return {};
  if (!harness::MakeVethLinks(space, peers, "wlx", links)) return {};
  return space;
}

// The last of the row's links.
std::string TargetOf(int links) { return "wlx" + std::to_string(links - 1); }

std::string LinksFor(int links) {
  static std::vector<std::pair<int, std::string>> made;
  for (const auto& [count, space] : made) {
    if (count == links) return space;
  }
  made.push_back({links, MakeLinks(links)});
  return made.back().second;
}

// In the namespace of the row's links while it lives; the device boots
// after, so that the Linux provider opens its sockets there.
class InRowsLinks {
 public:
  explicit InRowsLinks(benchmark::State& state) {
    if (geteuid() != 0) {
      state.SkipWithError("making network namespaces needs root");
      return;
    }
    const std::string space = LinksFor(static_cast<int>(state.range(0)));
    entered_ = !space.empty() && harness::EnterNamespace(space);
    if (!entered_) state.SkipWithError("cannot make or enter the benchmark's network namespace");
  }
  ~InRowsLinks() { setns(startSpace, CLONE_NEWNET); }
  InRowsLinks(const InRowsLinks&) = delete;
  InRowsLinks& operator=(const InRowsLinks&) = delete;

  bool entered() const { return entered_; }

 private:
  bool entered_ = false;
};

// Runs `work` for the warm-up, then measures it: its time and the
// allocations per run.
template <typename Work>
void Measure(benchmark::State& state, Work work) {
  for (int warmUp = 0; warmUp < kWarmUpTicks; ++warmUp) work();
  const long allocationsBefore = harness::HeapAllocations();
  for (auto _ : state) work();
  const long made = harness::HeapAllocations() - allocationsBefore;
  state.counters["allocations per tick"] =
      benchmark::Counter(static_cast<double>(made) / static_cast<double>(state.iterations()));
  state.counters["online"] = appState.traffic.online ? 1 : 0;
}

void PollOfOneTick(benchmark::State& state) {
  InRowsLinks links(state);
  if (!links.entered()) return;
  harness::ScriptedDevice device;
  const std::string target = TargetOf(static_cast<int>(state.range(0)));
  harness::SetTarget(std::u16string(target.begin(), target.end()));
  const HWND display = harness::MakeStandInDisplay(device.instance());
  Measure(state, [display] { PollConnection(display); });
}

void WholeTick(benchmark::State& state) {
  InRowsLinks links(state);
  if (!links.entered()) return;
  harness::ScriptedDevice device;
  harness::WriteFile(device.RegistryPath(),
                     "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\n\"connection\"=\"" +
                         TargetOf(static_cast<int>(state.range(0))) + "\"\n");
  if (!InitInstance(device.instance())) {
    state.SkipWithError("the program did not start");
    return;
  }
  // Something still to come keeps the scripted device from taking the
  // endless ticks for a run that forgot to end.
  host::scripted::At(kFarFutureMs, [] {});
  Measure(state, harness::RunToTheDisplaysPaint);
  DestroyWindow(appState.mainWindow);
}

BENCHMARK(PollOfOneTick)
    ->ArgName("links")
    ->Arg(1)
    ->Arg(20)
    ->Arg(21)
    ->Arg(200)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(WholeTick)->ArgName("links")->Arg(1)->Arg(20)->Arg(21)->Arg(200)->Arg(1000)->Unit(
    benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  const harness::ProgramHome home;
  startSpace = open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC);
  RemoveLeftovers();
  RemoveOnFailure();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  RemoveMadeNamespaces();
  return 0;
}
