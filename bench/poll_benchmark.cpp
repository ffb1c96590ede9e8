// One tick's poll against the Linux interfaces: the time it takes and the
// heap allocations it makes, with 1 and 20 active interfaces, and with 20
// active among 200 that are down.
//
// The interfaces are veth pairs made in network namespaces of the
// benchmark's own (this needs root); the poll runs with the main thread in
// the namespace that holds one end of each pair. The target is the first
// active interface, so every poll enumerates, asks its state and reads its
// statistics.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "host/host.h"
#include "platform/windows.h"
#include "traffic/connection_poll.h"
#include "wenlox_resources.h"

namespace {

std::atomic<long> allocations{0};

// Out of line, so that the compiler does not pair this free with a new.
[[gnu::noinline]] void Release(void* block) { std::free(block); }

}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept { Release(block); }
void operator delete(void* block, std::size_t) noexcept { Release(block); }

namespace {

std::vector<std::string> namespacesMade;
// The namespace the benchmark started in, to come back to after each run.
int startSpace = -1;

bool Shell(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

bool RunBatch(const std::string& space, const std::vector<std::string>& commands) {
  const std::string path = "/tmp/wenlox-bench-" + std::to_string(getpid()) + ".batch";
  {
    std::ofstream batch(path);
    for (const std::string& command : commands) batch << command << '\n';
  }
  const bool ran = Shell("ip -n " + space + " -batch " + path);
  std::remove(path.c_str());
  return ran;
}

// A namespace with `active` interfaces up and running and `down` more that
// are down; answers its name, or an empty one when it cannot be made.
std::string MakeInterfaces(int active, int down) {
  const std::string tag =
      std::to_string(getpid()) + "-" + std::to_string(active) + "-" + std::to_string(down);
  const std::string space = "wlx-bench-" + tag;
  const std::string peers = "wlx-peers-" + tag;
  if (!Shell("ip netns add " + space)) return {};
  namespacesMade.push_back(space);
  if (!Shell("ip netns add " + peers)) return {};
  namespacesMade.push_back(peers);
  std::vector<std::string> ends;
  std::vector<std::string> peerEnds;
  for (int index = 0; index < active + down; ++index) {
    const std::string name = "wlx" + std::to_string(index);
    const std::string peer = "peer" + std::to_string(index);
    ends.push_back("link add " + name + " type veth peer name " + peer + " netns " + peers);
    if (index < active) ends.push_back("link set " + name + " up");
    peerEnds.push_back("link set " + peer + " up");
  }
  if (!RunBatch(space, ends) || !RunBatch(peers, peerEnds)) return {};
  return space;
}

std::string InterfacesFor(int active, int down) {
  static std::vector<std::pair<std::pair<int, int>, std::string>> made;
  for (const auto& [layout, space] : made) {
    if (layout == std::make_pair(active, down)) return space;
  }
  made.push_back({{active, down}, MakeInterfaces(active, down)});
  return made.back().second;
}

bool Enter(const std::string& path) {
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return false;
  const bool entered = setns(descriptor, CLONE_NEWNET) == 0;
  close(descriptor);
  return entered;
}

HWND MakeDisplayWindow(HINSTANCE instance) {
  WNDCLASSW probe{};
  probe.lpfnWndProc = DefWindowProcW;
  probe.hInstance = instance;
  probe.lpszClassName = u"PollBench";
  RegisterClassW(&probe);
  return CreateWindowExW(0, u"PollBench", u"", WS_POPUP | WS_VISIBLE, 0, 0, 30, 26, HWND{}, HMENU{},
                         instance, nullptr);
}

void PollOfOneTick(benchmark::State& state) {
  if (geteuid() != 0) {
    state.SkipWithError("making network namespaces needs root");
    return;
  }
  const std::string space =
      InterfacesFor(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (space.empty() || !Enter("/var/run/netns/" + space)) {
    state.SkipWithError("cannot make or enter the benchmark's network namespace");
    return;
  }
  host::DeviceConfig config;
  config.source = host::EventSourceKind::Scripted;
  host::Boot(config);
  ResetAppState();
  std::copy_n(u"wlx0", 5, appState.settings.target);
  const HWND display = MakeDisplayWindow(host::LoadModule(kWenloxResources));
  PollConnection(display);  // the provider's buffers grow here, once
  PollConnection(display);

  const long allocationsBefore = allocations.load();
  for (auto _ : state) PollConnection(display);
  const long made = allocations.load() - allocationsBefore;

  state.counters["allocations per poll"] =
      benchmark::Counter(static_cast<double>(made) / static_cast<double>(state.iterations()));
  state.counters["online"] = appState.traffic.online ? 1 : 0;
  host::PowerOff();
  setns(startSpace, CLONE_NEWNET);
}

BENCHMARK(PollOfOneTick)
    ->ArgNames({"active", "down"})
    ->Args({1, 0})
    ->Args({20, 0})
    ->Args({20, 200})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  startSpace = open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const std::string& space : namespacesMade) Shell("ip netns del " + space);
  return 0;
}
