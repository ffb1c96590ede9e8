// The time from Ctrl+A to the settings dialog's first complete paint, on
// the scripted device at 240x320 and 480x640: the accelerator, the template
// read, the dialog and its fourteen controls made and initialised (the
// phonebook read, the full-screen layout), and every window painted once.
//
// The thread waits only once no paint is pending, and the scripted source
// runs what is due later than now only when the thread waits: the action
// that takes the time and ends the dialog runs right after the first
// complete paint.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/app_state.h"
#include "app/start_up.h"
#include "host/events/scripted.h"
#include "platform/dialogs.h"
#include "platform/resources.h"
#include "platform/windows.h"
#include "tests/support/program_harness.h"

namespace {

using Clock = std::chrono::steady_clock;

// The program's own loop, as RunMessageLoop has it, until `done`.
void RunProgramLoopUntil(const bool& done, HACCEL accelerators) {
  MSG message{};
  while (!done && GetMessageW(&message, HWND{}, 0, 0)) {
    if (TranslateAcceleratorW(message.hwnd, accelerators, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void OpenToFirstPaint(benchmark::State& state) {
  harness::DeviceOptions options;
  options.screenWidth = static_cast<int>(state.range(0));
  options.screenHeight = static_cast<int>(state.range(1));
  harness::ScriptedDevice device(options);
  const HINSTANCE instance = device.instance();
  if (!InitInstance(instance)) state.SkipWithError("the program did not start");
  const HACCEL accelerators = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(kAcceleratorTable));
  for (auto _ : state) {
    bool painted = false;
    Clock::time_point start = Clock::now();
    // Due a virtual millisecond on: the clock moves on only when the thread
    // waits, so the action runs at the first wait and not at once.
    host::scripted::At(host::scripted::Now() + 1, [&] {
      const std::chrono::duration<double> elapsed = Clock::now() - start;
      state.SetIterationTime(elapsed.count());
      painted = FindWindowW(u"Dialog", u"About Wenlox") != HWND{};
      EndDialog(FindWindowW(u"Dialog", u"About Wenlox"), 0);
    });
    start = Clock::now();
    host::scripted::PressKey('A', true);
    RunProgramLoopUntil(painted, accelerators);
    if (!painted) state.SkipWithError("the dialog did not open");
  }
  PostMessageW(appState.mainWindow, WM_CLOSE, 0, 0);
  bool never = false;
  RunProgramLoopUntil(never, accelerators);
}

}  // namespace

BENCHMARK(OpenToFirstPaint)
    ->Args({240, 320})
    ->Args({480, 640})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
