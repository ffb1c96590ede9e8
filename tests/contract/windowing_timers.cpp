// Timers on the scripted device's virtual clock.
#include <stdexcept>
#include <vector>

#include "host/events/scripted.h"
#include "host/system/clock.h"
#include "host/system/event_source.h"
#include "tests/support/message_log.h"

namespace {

using message_log::MakeWindow;
using message_log::React;

// Sets timers on a virtual clock, runs the thread's message loop and compares the times, ids or
// order of what arrived with exact values. A test schedules its quit before it enters the loop,
// because a loop with nothing left to wait for throws. RunNotingTicks collects tick times through
// a reaction that sees the windows' messages, and onTick lets a test act in the middle of a tick.
class Timers : public message_log::ScriptedBoot {
 protected:
  // Runs the thread's message loop until the quit, noting the virtual time
  // of every tick that reaches a recording window.
  std::vector<std::int64_t> RunNotingTicks() {
    std::vector<std::int64_t> ticks;
    React([&ticks, this](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (message != WM_TIMER) return std::nullopt;
      // Noted before onTick runs, since onTick may move the clock on.
      ticks.push_back(host::scripted::Now());
      if (onTick) onTick();
      return 0;
    });
    MSG message;
    while (GetMessageW(&message, HWND{}, 0, 0)) DispatchMessageW(&message);
    return ticks;
  }

  std::function<void()> onTick;
};

// Tests mostly choose a time between two ticks, such as 35000 for a period of 10000, so that the
// result doesn't hang on whether a quit or a tick of the same moment goes first.
void QuitAt(std::int64_t timeMs) {
  host::scripted::At(timeMs, [] { PostQuitMessage(0); });
}

TEST_F(Timers, TickEveryPeriodOfTheVirtualClock) {
  HWND window = MakeWindow("window");
  ASSERT_EQ(SetTimer(window, 1, 10000, nullptr), 1u);
  QuitAt(35000);

  EXPECT_EQ(RunNotingTicks(), (std::vector<std::int64_t>{10000, 20000, 30000}));
}

TEST_F(Timers, AThreadBlockedForSeveralPeriodsSeesOneTick) {
  HWND window = MakeWindow("window");
  SetTimer(window, 1, 10000, nullptr);
  bool blocked = false;
  onTick = [&blocked] {
    if (blocked) return;
    blocked = true;
    // Sleeps from 10000 to 40000. The ticks due at 20000, 30000 and 40000 arrive as one at 40000,
    // and the next keeps to the old rhythm at 50000.
    host::CurrentEventSource().Sleep(host::scripted::Now() + 30000);
  };
  QuitAt(55000);

  EXPECT_EQ(RunNotingTicks(), (std::vector<std::int64_t>{10000, 40000, 50000}));
}

TEST_F(Timers, SettingATimerAgainStartsItsPeriodAfresh) {
  HWND window = MakeWindow("window");
  SetTimer(window, 1, 10000, nullptr);
  // The new period counts from 5000, which gives 15000 and 25000; the first setting would have
  // ticked at 10000.
  host::scripted::At(5000, [window] { SetTimer(window, 1, 10000, nullptr); });
  QuitAt(26000);

  EXPECT_EQ(RunNotingTicks(), (std::vector<std::int64_t>{15000, 25000}));
}

TEST_F(Timers, KilledTimersAndTimersOfDestroyedWindowsStop) {
  HWND killed = MakeWindow("killed");
  HWND destroyed = MakeWindow("destroyed");
  SetTimer(killed, 1, 1000, nullptr);
  SetTimer(destroyed, 2, 1000, nullptr);
  host::scripted::At(2500, [&] {
    EXPECT_TRUE(KillTimer(killed, 1));
    DestroyWindow(destroyed);
  });
  QuitAt(6000);

  // Two windows tick at 1000 and at 2000, then nothing more comes although the loop runs on to
  // 6000.
  EXPECT_EQ(RunNotingTicks(), (std::vector<std::int64_t>{1000, 1000, 2000, 2000}));
  SetLastError(0);
  EXPECT_FALSE(KillTimer(killed, 1));
  EXPECT_FALSE(KillTimer(killed, 7));
}

TEST_F(Timers, TimersOfOneWindowAreToldApartByTheirIds) {
  HWND window = MakeWindow("window");
  SetTimer(window, 1, 3000, nullptr);
  SetTimer(window, 2, 5000, nullptr);
  std::vector<WPARAM> ids;
  React([&ids](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_TIMER) ids.push_back(wParam);
    return std::nullopt;
  });
  QuitAt(10500);
  MSG message;
  while (GetMessageW(&message, HWND{}, 0, 0)) DispatchMessageW(&message);

  EXPECT_EQ(ids, (std::vector<WPARAM>{1, 2, 1, 1, 2}));  // at 3, 5, 6, 9 and 10 s
}

TEST_F(Timers, ACallbackTimerCallsItsProcedure) {
  // Static because a lambda used as a timer procedure can't capture; cleared because it would keep
  // its contents if the test ran again in one process.
  static std::vector<UINT> called;
  called.clear();
  // With no window, SetTimer picks the id and returns it, and the procedure has to be called with
  // that same id.
  UINT id = SetTimer(HWND{}, 0, 1000, [](HWND, UINT message, UINT timerId, DWORD) {
    EXPECT_EQ(message, WM_TIMER);
    called.push_back(timerId);
  });
  ASSERT_NE(id, 0u);
  QuitAt(2500);
  MSG message;
  while (GetMessageW(&message, HWND{}, 0, 0)) DispatchMessageW(&message);

  EXPECT_EQ(called, (std::vector<UINT>{id, id}));
}

TEST_F(Timers, ASimulatedDayOfTenSecondTicksRunsThrough) {
  HWND window = MakeWindow("window");
  SetTimer(window, 1, 10000, nullptr);
  constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;
  QuitAt(kDayMs + 5000);

  std::vector<std::int64_t> ticks = RunNotingTicks();

  // 86400000 ms divided by 10000 is 8640; the extra 5000 ms leave room for the tick that falls
  // exactly at the end of the day.
  EXPECT_EQ(ticks.size(), 8640u);
  EXPECT_EQ(ticks.back(), kDayMs);
  EXPECT_EQ(GetTickCount(), static_cast<DWORD>(kDayMs + 5000));
  SYSTEMTIME now = host::clock::LocalTime();
  EXPECT_EQ(now.wDay, 28);  // the scripted start is 27 December, 9:00
  EXPECT_EQ(now.wHour, 9);
}

TEST_F(Timers, ScheduledActionsRunInTimeAndThenInTheOrderGiven) {
  std::vector<int> order;
  host::scripted::At(200, [&order] { order.push_back(3); });
  host::scripted::At(100, [&order] { order.push_back(1); });
  host::scripted::At(100, [&order] {
    order.push_back(2);
    // A delay of 0 from within an action still means time 100, so 4 comes after 2 and before the 3
    // waiting at 200.
    host::scripted::After(0, [&order] { order.push_back(4); });
  });
  host::scripted::At(300, [] { PostQuitMessage(0); });
  MSG message;
  while (GetMessageW(&message, HWND{}, 0, 0)) DispatchMessageW(&message);

  EXPECT_EQ(order, (std::vector<int>{1, 2, 4, 3}));
  // The clock stops at the quit, the last thing that was scheduled.
  EXPECT_EQ(host::scripted::Now(), 300);
}

TEST_F(Timers, WaitingWithNothingLeftToHappenFailsTheTest) {
  MakeWindow("window");
  MSG message;
  auto runForever = [&message] {
    while (GetMessageW(&message, HWND{}, 0, 0)) DispatchMessageW(&message);
  };
  EXPECT_THROW(runForever(), std::runtime_error);
}

}  // namespace
