// The main of the benchmarks that need no main of their own: they run in a
// home of the program's own, as the tests do.
#include <benchmark/benchmark.h>

#include "tests/support/temporary_home.h"

int main(int argc, char** argv) {
  const harness::ProgramHome home;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
