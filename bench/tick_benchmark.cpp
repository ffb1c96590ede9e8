// The program's work of one tick on the scripted device, and its parts:
//
// - WholeTick: the timer's message, the poll of the target through the
//   scripted provider, the display's paint and the composition of the
//   screen that the view and screenshots read. Rows: the target offline
//   (nothing to count), and online with traffic, so that every tick
//   changes the display's text and every fifth tick writes a snapshot of
//   the counters.
// - DisplayPaint: the display's paint alone (30 one-column copies of the
//   taskbar, two lines of text, the copy to the window).
// - WholeScreenComposition: the 240 x 320 screen composed afresh.
//
// Each reports its time and the heap allocations of the whole process per
// run, after the first runs have sized what they keep.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "app/app_state.h"
#include "app/start_up.h"
#include "host/dialup/script.h"
#include "host/drawing/screen.h"
#include "host/events/scripted.h"
#include "platform/windows.h"
#include "tests/support/heap_allocations.h"
#include "tests/support/program_harness.h"

namespace {

namespace dialup = host::dialup_script;

constexpr int kWarmUpRuns = 10;
constexpr std::int64_t kFarFutureMs = std::int64_t{1} << 50;

// The program started on a scripted device, its target GPRS connected
// when asked, with traffic that moves at every tick.
class RunningProgram {
 public:
  explicit RunningProgram(bool online) {
    harness::WriteFile(device_.RegistryPath(), harness::SettingsWithTargetGprs());
    dialup::UseScriptedDialup();
    if (online) link_ = dialup::Connect(u"GPRS");
    started_ = InitInstance(device_.instance());
    // Something still to come keeps the scripted device from taking the
    // endless ticks for a test that forgot to end its run.
    host::scripted::At(kFarFutureMs, [] {});
  }
  ~RunningProgram() {
    if (started_) DestroyWindow(appState.mainWindow);
  }
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  bool started() const { return started_; }

  void Flow() {
    if (link_ == HRASCONN{}) return;
    sent_ += 3000;
    received_ += 41000;
    dialup::SetCounts(link_, sent_, received_);
  }

 private:
  harness::ScriptedDevice device_;
  HRASCONN link_{};
  DWORD sent_ = 0;
  DWORD received_ = 0;
  bool started_ = false;
};

// The traffic of the next tick, then the tick up to the display's paint.
[[gnu::noinline]] void RunOneTick(RunningProgram& program) {
  program.Flow();
  harness::RunToTheDisplaysPaint();
}

[[gnu::noinline]] void PaintDisplay() {
  InvalidateRect(appState.mainWindow, nullptr, FALSE);
  UpdateWindow(appState.mainWindow);
}

[[gnu::noinline]] void ComposeWholeScreen() {
  host::DamageScreen(RECT{0, 0, 240, 320});
  host::ComposeScreen();
}

// One measured run, out of line so that a profiler can count it alone
// (callgrind --toggle-collect='*MeasuredRun*').
template <typename Work>
[[gnu::noinline]] void MeasuredRun(Work& work) {
  work();
}

// Runs `work` a few times, then measures it: its time and its allocations.
template <typename Work>
void Measure(benchmark::State& state, Work work) {
  for (int warmUp = 0; warmUp < kWarmUpRuns; ++warmUp) work();
  const long allocationsBefore = harness::HeapAllocations();
  for (auto _ : state) MeasuredRun(work);
  const long made = harness::HeapAllocations() - allocationsBefore;
  state.counters["allocations per run"] =
      benchmark::Counter(static_cast<double>(made) / static_cast<double>(state.iterations()));
}

void WholeTick(benchmark::State& state) {
  RunningProgram program(state.range(0) != 0);
  if (!program.started()) state.SkipWithError("the program did not start");
  Measure(state, [&program] { RunOneTick(program); });
  state.counters["online"] = appState.traffic.online ? 1 : 0;
}

void DisplayPaint(benchmark::State& state) {
  RunningProgram program(state.range(0) != 0);
  if (!program.started()) state.SkipWithError("the program did not start");
  Measure(state, PaintDisplay);
}

void WholeScreenComposition(benchmark::State& state) {
  RunningProgram program(true);
  if (!program.started()) state.SkipWithError("the program did not start");
  Measure(state, ComposeWholeScreen);
}

BENCHMARK(WholeTick)->ArgName("online")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(DisplayPaint)->ArgName("online")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(WholeScreenComposition)->Unit(benchmark::kMicrosecond);

}  // namespace
