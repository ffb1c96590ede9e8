// The scripted event source: a virtual clock and a schedule of actions.
//
// When the thread waits, the clock jumps to whatever comes first, the next
// timer or the next scheduled action, so virtual days pass in moments. A
// wait that nothing can ever end is a fault of the test: it fails with a
// message instead of hanging. So does a run that has nothing scheduled any
// more and would only tick on for more than a virtual day, and one that
// spins, waiting again and again for a time that has come.
#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/events/event_sources.h"
#include "host/events/scripted.h"
#include "host/system/clock.h"
#include "host/windowing/input.h"

namespace host::scripted {

namespace {

constexpr std::int64_t kLongestIdleRunMs = 24LL * 60 * 60 * 1000;
// Waits in a row that find their deadline passed and nothing to do: the
// thread spins on something it cannot take, such as a due timer that is
// never delivered.
constexpr int kMostFruitlessWaits = 10000;

struct Action {
  std::int64_t timeMs = 0;
  std::uint64_t order = 0;
  std::function<void()> run;
};

struct Schedule {
  std::vector<Action> actions;  // by time, then by the order of scheduling
  std::uint64_t scheduled = 0;
  std::int64_t lastActionMs = 0;
};

Schedule& TheSchedule() {
  static Schedule schedule;
  return schedule;
}

[[noreturn]] void FailTheTest(const std::string& why) {
  std::string message = "scripted device at virtual time " + std::to_string(Now()) + " ms: " + why;
  std::fprintf(stderr, "%s\n", message.c_str());
  throw std::runtime_error(message);
}

// Runs, in order, every action due by `timeMs`, those that due actions
// schedule included; answers whether any ran.
bool RunDueActions(std::int64_t timeMs) {
  Schedule& schedule = TheSchedule();
  bool ran = false;
  while (!schedule.actions.empty() && schedule.actions.front().timeMs <= timeMs) {
    Action due = std::move(schedule.actions.front());
    schedule.actions.erase(schedule.actions.begin());
    schedule.lastActionMs = std::max(schedule.lastActionMs, due.timeMs);
    due.run();
    ran = true;
  }
  return ran;
}

std::int64_t NextActionTime() {
  const auto& actions = TheSchedule().actions;
  return actions.empty() ? kNoDeadline : actions.front().timeMs;
}

class ScriptedEventSource final : public EventSource {
 public:
  void Wait(std::int64_t deadlineMs) override {
    if (PollWatchedDescriptors(0) || RunDueActions(Now())) {
      fruitlessWaits_ = 0;
      return;
    }
    std::int64_t next = std::min(deadlineMs, NextActionTime());
    fruitlessWaits_ = next <= Now() ? fruitlessWaits_ + 1 : 0;
    if (fruitlessWaits_ > kMostFruitlessWaits) {
      FailTheTest(
          "the program waits again and again for a time that has come, with nothing "
          "to deliver");
    }
    if (next == kNoDeadline) {
      FailTheTest("the program waits, but no timer runs and no action is scheduled");
    }
    if (NextActionTime() == kNoDeadline && next > TheSchedule().lastActionMs + kLongestIdleRunMs) {
      FailTheTest(
          "nothing is scheduled any more and only timers run: schedule the action that ends "
          "the run");
    }
    clock::AdvanceVirtualTo(next);
    RunDueActions(next);
  }

  void Poll() override {
    PollWatchedDescriptors(0);
    RunDueActions(Now());
  }

  // What is scheduled within the sleep still happens, each at its time.
  void Sleep(std::int64_t untilMs) override {
    while (NextActionTime() <= untilMs) {
      clock::AdvanceVirtualTo(NextActionTime());
      RunDueActions(Now());
    }
    clock::AdvanceVirtualTo(untilMs);
  }

 private:
  int fruitlessWaits_ = 0;
};

}  // namespace

std::int64_t Now() { return clock::MonotonicMs(); }

void At(std::int64_t timeMs, std::function<void()> action) {
  Schedule& schedule = TheSchedule();
  Action entry{timeMs, schedule.scheduled++, std::move(action)};
  auto place =
      std::upper_bound(schedule.actions.begin(), schedule.actions.end(), entry,
                       [](const Action& a, const Action& b) { return a.timeMs < b.timeMs; });
  schedule.actions.insert(place, std::move(entry));
}

void After(std::int64_t delayMs, std::function<void()> action) {
  At(Now() + delayMs, std::move(action));
}

void StylusDown(int x, int y) { input::DeliverStylus(WM_LBUTTONDOWN, x, y); }
void StylusMove(int x, int y) { input::DeliverStylus(WM_MOUSEMOVE, x, y); }
void StylusUp(int x, int y) { input::DeliverStylus(WM_LBUTTONUP, x, y); }

void PressKey(UINT virtualKey, bool control) {
  if (control) input::DeliverKey(VK_CONTROL, true);
  input::DeliverKey(virtualKey, true);
  input::DeliverKey(virtualKey, false);
  if (control) input::DeliverKey(VK_CONTROL, false);
}

void ResetSchedule() { TheSchedule() = Schedule{}; }

}  // namespace host::scripted

namespace host {

std::unique_ptr<EventSource> MakeScriptedEventSource() {
  return std::make_unique<scripted::ScriptedEventSource>();
}

}  // namespace host
