// The calendar check's snapshot of the counters while a session runs: one
// whose values equal what the file holds (a link without traffic), and one
// that a kilobyte more makes write, with the fsyncs of the file and of its
// folder; and the calendar's roll to a new day, which writes the day that
// closed into a history of 400 days. Each reports its time and the heap
// allocations that C++ makes in it.
//
// The device's files lie in a folder of the benchmark's own under /var/tmp,
// on disk rather than in memory (where the rest of the benchmark's home
// is), so that the fsyncs cost what they cost a user; it goes when the
// benchmark ends.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/app_state.h"
#include "tests/support/heap_allocations.h"
#include "tests/support/temporary_home.h"
#include "traffic/calendar.h"
#include "traffic/counter_file.h"
#include "traffic/day_stamp.h"

namespace {

constexpr DWORD kKilobyte = 1024;

// A session of 5 MB in and 2 MB out on the link 0x100.
void StartSession() {
  ResetAppState();
  TrafficState& traffic = appState.traffic;
  traffic.dayIn = traffic.monthIn = traffic.totalIn = 12;
  traffic.dayOut = traffic.monthOut = traffic.totalOut = 3;
  traffic.dayStamp = 8627;
  traffic.online = true;
  traffic.link = static_cast<HRASCONN>(0x100u);
  traffic.sessionReceived = traffic.unfoldedReceived = 5 * kKilobyte * kKilobyte;
  traffic.sessionSent = traffic.unfoldedSent = 2 * kKilobyte * kKilobyte;
}

void Snapshot(benchmark::State& state, DWORD receivedPerSnapshot) {
  StartSession();
  if (!SaveCounterSnapshot()) state.SkipWithError("the counter file cannot be written");
  const long allocationsBefore = harness::HeapAllocations();
  for (auto _ : state) {
    appState.traffic.sessionReceived += receivedPerSnapshot;
    appState.traffic.unfoldedReceived += receivedPerSnapshot;
    SaveCounterSnapshot();
  }
  const long made = harness::HeapAllocations() - allocationsBefore;
  state.counters["allocations per snapshot"] =
      benchmark::Counter(static_cast<double>(made) / static_cast<double>(state.iterations()));
}

void SnapshotThatChangesNothing(benchmark::State& state) { Snapshot(state, 0); }
void SnapshotThatChanges(benchmark::State& state) { Snapshot(state, kKilobyte); }

// Each roll closes another day of the 400 that the history keeps, so that
// the file is read and written at its full size.
void CalendarRollWithTheHistory(benchmark::State& state) {
  StartSession();
  int day = 0;
  const long allocationsBefore = harness::HeapAllocations();
  for (auto _ : state) {
    state.PauseTiming();
    appState.traffic.dayStamp = MakeDayStamp(2000 + day / 336, 1 + day / 28 % 12, 1 + day % 28);
    ++day;
    state.ResumeTiming();
    RollCalendar();
  }
  const long made = harness::HeapAllocations() - allocationsBefore;
  state.counters["allocations per roll"] =
      benchmark::Counter(static_cast<double>(made) / static_cast<double>(state.iterations()));
}

BENCHMARK(SnapshotThatChangesNothing)->Unit(benchmark::kMicrosecond);
BENCHMARK(SnapshotThatChanges)->Unit(benchmark::kMicrosecond);
BENCHMARK(CalendarRollWithTheHistory)->Unit(benchmark::kMicrosecond)->Iterations(800);

}  // namespace

int main(int argc, char** argv) {
  const harness::ProgramHome home;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  char folder[] = "/var/tmp/wenlox-snapshot-bench.XXXXXX";
  if (mkdtemp(folder) == nullptr) return 1;
  setenv("XDG_DATA_HOME", folder, 1);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return 0;
}
