// Start-up of the real `wenlox`, headless: from the exec to the first
// answer of its message loop, when the display window is made, the counters
// are loaded, the first poll and paint are done and the loop waits for its
// first tick. The copy is found through the window it publishes to other
// copies and asked the question that `wenlox --status` asks, which only its
// loop answers. Each start then ends by SIGTERM, outside the timing.
//
// All starts share one home, so the first of them finds and remembers the
// font files and every later one opens them directly, as a user's starts
// after the first do. Reported beside the time: the resident memory of the
// copy once it sleeps, waiting for its first tick.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "host/cli/peer_questions.h"
#include "host/peers/peer_windows.h"
#include "host/system/processes.h"
#include "tests/support/wenlox_process.h"

namespace {

using std::chrono::seconds;

constexpr auto kReadyLimit = std::chrono::seconds(10);
constexpr useconds_t kLookEveryUs = 50;

// The resident memory of the process in kB (VmRSS); 0 when it cannot be read.
long ResidentKilobytes(pid_t process) {
  std::ifstream status("/proc/" + std::to_string(process) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return 0;
}

// Waits until a copy has published its window and its loop has answered.
bool WaitUntilReady(const harness::WenloxProcess& copy) {
  const auto deadline = std::chrono::steady_clock::now() + kReadyLimit;
  while (std::chrono::steady_clock::now() < deadline) {
    const std::optional<host::cli::RunningCopy> running = host::cli::FindRunningCopy();
    if (running && running->process == copy.pid()) {
      return host::AskPeer(running->window, host::cli::kSessionQuestion, host::cli::kAnswerLimitMs)
          .has_value();
    }
    usleep(kLookEveryUs);
  }
  return false;
}

void ExecToReady(benchmark::State& state) {
  const harness::WenloxProcess home;
  // The copies' runtime folder is where this process looks for their windows.
  setenv("XDG_RUNTIME_DIR", (home.home() + "/runtime").c_str(), 1);
  long resident = 0;
  for (auto _ : state) {
    harness::WenloxProcess copy(harness::WenloxProcess::SameHomeAs{home});
    copy.Start(WENLOX_BINARY, {});
    if (!WaitUntilReady(copy)) {
      state.SkipWithError("wenlox did not become ready");
      break;
    }
    state.PauseTiming();
    // What it keeps once it waits for its first tick: start-up gives back
    // what only start-up used at the thread's first two waits (the question
    // above woke it after the first).
    for (int look = 0; look < 1000 && !harness::Sleeps(copy.pid()); ++look) usleep(1000);
    usleep(20000);
    resident = ResidentKilobytes(copy.pid());
    copy.Signal(SIGTERM);
    if (copy.WaitForExit(seconds(10)) != 0) state.SkipWithError("wenlox did not end cleanly");
    state.ResumeTiming();
  }
  state.counters["resident kB asleep"] = static_cast<double>(resident);
}

}  // namespace

BENCHMARK(ExecToReady)->Unit(benchmark::kMillisecond)->MinTime(2.0);
