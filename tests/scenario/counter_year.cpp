// A year of traffic on the scripted device, from 15 January 2009 to
// 14 January 2010, with the real program: between every two polls the
// generator says what happens (sessions and their bursts, one-direction
// wraps, links that come up anew, midnights and the turns of the months and
// the year, restarts and kills of the program, writes that fail), and after
// every poll the counter file must hold exactly what the model works out from
// the bytes that passed. The seed is printed when it fails; setting
// WENLOX_TEST_SEED replays a seed.
#include "tests/support/counter_year.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <random>
#include <sstream>
#include <string>

#include "app/app_state.h"
#include "host/dialup/script.h"
#include "host/events/scripted.h"
#include "host/system/clock.h"
#include "platform/windows.h"
#include "tests/support/program_harness.h"

namespace {

namespace script = host::dialup_script;
using namespace std::chrono_literals;
using year::LocalTime;

// A link of 10,000 Mbit/s carries 12.5 GB between two polls: every fall of
// a total that the year makes is a wrap.
constexpr std::chrono::sys_days kFirstDay = std::chrono::year{2009} / 1 / 15;
constexpr std::chrono::sys_days kLastDay = std::chrono::year{2010} / 1 / 14;
constexpr std::int64_t kTickMs = 10000;
constexpr std::size_t kStepsRemembered = 12;

// Splits the time at midnight: 2009-01-15 06:59 gives that date and a rest of 6 h 59 min. The
// third field, the day of the week, is left at 0.
SYSTEMTIME SystemTimeOf(LocalTime time) {
  const auto day = std::chrono::floor<std::chrono::days>(time);
  const std::chrono::year_month_day date{day};
  const std::chrono::hh_mm_ss clock{time - day};
  return SYSTEMTIME{static_cast<WORD>(static_cast<int>(date.year())),
                    static_cast<WORD>(static_cast<unsigned>(date.month())),
                    0,
                    static_cast<WORD>(static_cast<unsigned>(date.day())),
                    static_cast<WORD>(clock.hours().count()),
                    static_cast<WORD>(clock.minutes().count()),
                    static_cast<WORD>(clock.seconds().count()),
                    0};
}

std::string Described(LocalTime time) {
  const SYSTEMTIME at = SystemTimeOf(time);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", at.wYear, at.wMonth, at.wDay,
                at.wHour, at.wMinute, at.wSecond);
  return text;
}

// Text in the variable that is no number gives seed 0, as strtoul does, and not a random one.
unsigned Seed() {
  if (const char* chosen = std::getenv("WENLOX_TEST_SEED"))
    return std::strtoul(chosen, nullptr, 10);
  return std::random_device{}();
}

// Runs the year: a step half-way between every two ticks of the program.
class YearOfTraffic {
 public:
  // The device's clock and clockBase_ must start at the same 06:59, since LocalAt works out the
  // local time without asking the device.
  explicit YearOfTraffic(unsigned seed)
      : device_({.start = SystemTimeOf(LocalTime(kFirstDay) + 6h + 59min)}),
        generator_(seed, kFirstDay, kLastDay),
        clockBase_(LocalTime(kFirstDay) + 6h + 59min) {}

  void Run() {
    harness::WriteFile(device_.RegistryPath(),
                       harness::SettingsWithTargetGprs("\"maxrate\"=dword:00002710\n"));
    script::UseScriptedDialup();
    model_.Start(LocalAt(0), facts_);
    host::scripted::At(kTickMs / 2, [this] { Step(); });
    while (!finished_) {
      ASSERT_EQ(device_.RunProgram(), 0);
      if (killed_) device_.BlockCounterFileWrites(writesFail_);
      killed_ = false;
    }
    if (!failed_) CheckFile(host::scripted::Now());
  }

  int steps() const { return steps_; }
  int links() const { return links_; }

 private:
  // Local time runs on from the last clock change. With the base 06:59 at 0 ms, 15000 ms is
  // 06:59:15.
  LocalTime LocalAt(std::int64_t ms) const {
    return clockBase_ + std::chrono::seconds((ms - clockBaseMs_) / 1000);
  }

  void Step() {
    const std::int64_t now = host::scripted::Now();
    // The poll lies half a tick back: at 15000 ms in the first run stepsInRun_ is 1 and the poll
    // was at 10000 ms. The first step of a run has no poll behind it, so the model does not tick.
    if (stepsInRun_ > 0) model_.Tick(stepsInRun_, LocalAt(now - kTickMs / 2), facts_);
    ++stepsInRun_;
    ++steps_;
    ClearFailures();
    if (!CheckFile(now)) {
      failed_ = finished_ = true;
      PostMessageW(appState.mainWindow, WM_CLOSE, 0, 0);
      return;
    }
    const year::Step step = generator_.Next(LocalAt(now), facts_.link.handle != 0);
    remembered_.push_back(Described(LocalAt(now)) + ": " + step.Describe());
    if (remembered_.size() > kStepsRemembered) remembered_.pop_front();
    Apply(step, now);
    const bool restarted = step.end == year::Step::End::Exit || step.end == year::Step::End::Kill;
    if (finished_) return;
    // Steps must stay half-way between polls, and a new run counts its ticks from its own start.
    // After an exit at 25000 ms the next step is at 30000 ms, without one at 35000 ms.
    host::scripted::At(now + (restarted ? kTickMs / 2 : kTickMs), [this] { Step(); });
  }

  // Failed calls last for a single poll, unlike failing writes, which stay until a step changes
  // them.
  void ClearFailures() {
    facts_.enumerationFails = facts_.statisticsFail = false;
    script::FailCall(script::Call::EnumConnections, 0);
    script::FailCall(script::Call::LinkStatistics, 0);
  }

  void Apply(const year::Step& step, std::int64_t now) {
    if (step.setClock) {
      // The device's clock and the base of LocalAt move together, before anything below asks for
      // the local time.
      host::clock::SetVirtualLocalTime(SystemTimeOf(*step.setClock));
      clockBase_ = *step.setClock;
      clockBaseMs_ = now;
    }
    ChangeLink(step);
    if (step.failStatistics) script::FailCall(script::Call::LinkStatistics, E_INVALIDARG);
    if (step.failEnumeration) script::FailCall(script::Call::EnumConnections, ERROR_GEN_FAILURE);
    facts_.statisticsFail = step.failStatistics;
    facts_.enumerationFails = step.failEnumeration;
    if (step.writesFail) {
      writesFail_ = *step.writesFail;
      device_.BlockCounterFileWrites(writesFail_);
      model_.WritesFail(writesFail_);
    }
    End(step.end, now);
  }

  void ChangeLink(const year::Step& step) {
    year::Link& link = facts_.link;
    // Dropping comes before connecting, so one step can do both and bring up a link whose counts
    // start at 0.
    if (step.dropLink && link.handle != 0) {
      script::Drop(static_cast<HRASCONN>(link.handle));
      link = year::Link{};
    }
    if (step.newLink) {
      link = year::Link{script::Connect(u"GPRS"), true, 0, 0};
      ++links_;
    }
    if (link.handle == 0) return;
    link.sent += step.sent;
    link.received += step.received;
    link.connected = !step.connecting;
    const auto handle = static_cast<HRASCONN>(link.handle);
    // The device reports 32-bit counts: the cast keeps the low 32 bits, so a total of 4294967301
    // bytes would be reported as 5.
    script::SetCounts(handle, static_cast<DWORD>(link.sent), static_cast<DWORD>(link.received));
    script::SetState(handle, link.connected ? RASCS_Connected : RASCS_OpenPort);
  }

  // The program ends at once; a killed one writes nothing more, and a new
  // one starts at the same moment.
  void End(year::Step::End end, std::int64_t now) {
    if (end == year::Step::End::None) return;
    if (end == year::Step::End::Kill) {
      // The kill is played with an ordinary WM_CLOSE, so blocking the file is what stops a last
      // write. The model gets no Exit for the same reason.
      device_.BlockCounterFileWrites(true);
      killed_ = true;
    } else {
      model_.Exit(LocalAt(now));
    }
    PostMessageW(appState.mainWindow, WM_CLOSE, 0, 0);
    if (end == year::Step::End::Year) {
      finished_ = true;
      return;
    }
    model_.Start(LocalAt(now), facts_);
    stepsInRun_ = 0;
  }

  bool CheckFile(std::int64_t now) {
    const std::string held = harness::ReadFile(device_.DevicePath("Windows/info.tm"));
    if (held == model_.File()) return true;
    std::ostringstream story;
    for (const std::string& remembered : remembered_) story << "  " << remembered << "\n";
    ADD_FAILURE() << "at " << Described(LocalAt(now)) << ", step " << steps_
                  << ", the counter file holds\n  \"" << held << "\"\ninstead of\n  \""
                  << model_.File() << "\"\nafter these steps:\n"
                  << story.str();
    return false;
  }

  harness::ScriptedDevice device_;
  year::YearGenerator generator_;
  year::CounterFileModel model_;
  year::PollFacts facts_;
  LocalTime clockBase_;
  std::int64_t clockBaseMs_ = 0;
  int stepsInRun_ = 0;
  int steps_ = 0;
  int links_ = 0;
  bool writesFail_ = false;
  bool killed_ = false;
  bool finished_ = false;
  bool failed_ = false;
  std::deque<std::string> remembered_;
};

TEST(CounterYear, TheFileHoldsWhatPassedAfterEveryPoll) {
  const unsigned seed = Seed();
  SCOPED_TRACE("seed " + std::to_string(seed) + " (WENLOX_TEST_SEED=" + std::to_string(seed) +
               " replays it)");
  YearOfTraffic year(seed);
  year.Run();
  // These lower bounds keep the test from passing on a year that ended early or hardly ever
  // connected.
  EXPECT_GT(year.steps(), 5000);
  EXPECT_GT(year.links(), 300);
}

}  // namespace
