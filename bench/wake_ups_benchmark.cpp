// How often the real `wenlox` wakes up while it waits for its next tick:
// its voluntary context switches per minute, counted over ten seconds of
// real time (one tick's period) once it has started and gone to sleep.
// Headless; in its X11 view, on an X server of its own (Xvfb); and in the
// view with the settings dialog open, whose modal loop waits as the
// program's does. A program that sleeps between its ticks wakes a few
// times a minute.
#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "tests/support/wenlox_process.h"

// Last: Xlib's macros would clash with the names above.
#include "tests/support/x11/view_windows.h"
#include "tests/support/x11/viewed_program.h"

namespace {

using std::chrono::seconds;

constexpr auto kPatience = std::chrono::milliseconds(10000);
const std::string kViewTitle = "Wenlox \u2014 Pocket PC 240x320";

enum class Face { Headless, View, ViewWithSettingsDialog };

// The program counted: headless, or in its view on an X server of its own.
struct CountedProgram {
  std::optional<harness::ViewedProgram> view;
  harness::WenloxProcess headless;
  harness::WenloxProcess& wenlox() { return view ? view->wenlox() : headless; }
};

// Starts the program as the face asks; empty when it is ready to be counted,
// otherwise why not.
std::string StartProgram(Face face, CountedProgram& program) {
  if (face == Face::Headless) {
    program.headless.Start(WENLOX_BINARY, {});
    if (!program.headless.WaitUntilPublished(seconds(10))) return "wenlox did not start";
  } else {
    program.view.emplace();
    if (!program.view->server().Started())
      return "Xvfb cannot start here (is the xvfb package installed?)";
    const std::string problem = program.view->Start(WENLOX_BINARY, {}, kViewTitle);
    if (!problem.empty()) return "wenlox did not start in its view: " + problem;
  }
  if (face == Face::ViewWithSettingsDialog &&
      !harness::OpenSettings(program.view->display(), program.view->window(),
                             program.view->wenlox())) {
    return "the settings dialog did not open";
  }
  if (!harness::WaitUntil([&] { return harness::Sleeps(program.wenlox().pid()); }, kPatience))
    return "wenlox never sleeps";
  return "";
}

void WakeUpsBetweenTicks(benchmark::State& state, Face face) {
  CountedProgram program;
  const std::string problem = StartProgram(face, program);
  if (!problem.empty()) {
    state.SkipWithError(problem.c_str());
    return;
  }
  const harness::WenloxProcess& wenlox = program.wenlox();
  long switches = 0;
  const auto started = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const long before = wenlox.VoluntarySwitches();
    std::this_thread::sleep_for(seconds(1));
    switches += wenlox.VoluntarySwitches() - before;
  }
  const std::chrono::duration<double> counted = std::chrono::steady_clock::now() - started;
  state.counters["wake-ups per minute"] =
      benchmark::Counter(static_cast<double>(switches) * 60 / counted.count());
}

}  // namespace

BENCHMARK_CAPTURE(WakeUpsBetweenTicks, headless, Face::Headless)
    ->Iterations(10)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(WakeUpsBetweenTicks, view, Face::View)
    ->Iterations(10)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(WakeUpsBetweenTicks, view_with_settings_dialog, Face::ViewWithSettingsDialog)
    ->Iterations(10)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);
