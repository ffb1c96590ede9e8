// The counter file against the kernel's own byte counts: the real `wenlox`,
// headless in its target's namespace with ticks of 20 ms, through bursts of
// traffic both ways, stops by Exit's close request (SIGINT: from outside
// the program there is no other way to Exit; SIGINT, SIGTERM and SIGHUP
// each post the close that Exit sends), SIGTERM and SIGKILL and starts
// again, the link taken down and up with and without a copy running and
// between two polls, sessions that no poll or only a poll or two see, the
// target deleted and made again, and the target switched between two
// interfaces, GPRS and WLAN, across runs; 25 more interfaces (veth pairs)
// are up the whole time. After every event, once the next snapshot is
// written, the figures are what counting_truth.h says of the kernel's
// counts.
//
// One test runs a seeded random sequence of events; its seed is printed
// when it fails, WENLOX_TEST_SEED=<seed> runs that sequence again, and
// WENLOX_TEST_EVENTS="start burst ..." runs the events named instead. A
// table of fixed sequences tries the edges one at a time.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/case_names.h"
#include "tests/support/counting_truth.h"
#include "tests/support/program_harness.h"
#include "tests/support/veth_pair.h"
#include "tests/support/wenlox_process.h"
#include "traffic/counter_file.h"
#include "traffic/day_stamp.h"

namespace {

using harness::ByteCounts;
using harness::ExpectedTotals;
using harness::InterfacesNow;
using harness::VethLink;
using harness::WenloxProcess;
using std::chrono::seconds;

constexpr VethLink kWlanLink{"WLAN",      "10.200.1.1", "02:00:00:00:01:01",
                             "wlan-peer", "10.200.1.2", "02:00:00:00:01:02"};
constexpr int kOtherInterfaces = 25;
constexpr int kEvents = 80;
// A datagram of this payload is 1024 bytes on the wire.
constexpr int kWholeFramePayload = 1024 - harness::kFrameOverhead;
constexpr int kMostOddPayload = 900;
const std::map<std::string, std::string> kShortTicks{{"WENLOX_TEST_TIMER_MS", "20"}};
// A snapshot comes every fifth tick: 100 ms. Far more than that is a fault.
constexpr auto kCatchUp = std::chrono::milliseconds(3000);
constexpr auto kProcessLimit = seconds(10);

unsigned Seed() {
  if (const char* chosen = std::getenv("WENLOX_TEST_SEED"))
    return std::strtoul(chosen, nullptr, 10);
  return std::random_device{}();
}

INT Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return MakeDayStamp(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::vector<long long> Values(const std::string& text) {
  std::istringstream in(text);
  std::vector<long long> values;
  for (long long value = 0; in >> value;) values.push_back(value);
  return values;
}

// The all-time figures, as the unsigned numbers that the file's "%d" holds;
// 0 before the first write.
std::uint64_t TotalIn(const std::vector<long long>& values) {
  return values.size() < kCounterFileValues ? 0 : static_cast<std::uint32_t>(values[4]);
}

std::uint64_t TotalOut(const std::vector<long long>& values) {
  return values.size() < kCounterFileValues ? 0 : static_cast<std::uint32_t>(values[5]);
}

std::string Text(const harness::KilobyteRange& range) {
  return range.least == range.most
             ? std::to_string(range.least)
             : std::to_string(range.least) + ".." + std::to_string(range.most);
}

struct Interface {
  const VethLink* link;
  int localSocket;
  int peerSocket;
  bool up;
};

enum class Event {
  Start,
  Exit,
  Terminate,
  Kill,
  BurstAndExit,
  BurstAndTerminate,
  BurstAndKill,
  Burst,
  BurstOnTheOther,
  Down,
  BurstAndDown,
  Up,
  Reconnect,
  BurstAndReconnect,
  SessionOfAPoll,
  SessionOfNoPoll,
  MakeAgain,
  Retarget,
};

// The names by which WENLOX_TEST_EVENTS and the fixed cases give events.
constexpr std::pair<Event, const char*> kEventNames[] = {
    {Event::Start, "start"},
    {Event::Exit, "exit"},
    {Event::Terminate, "sigterm"},
    {Event::Kill, "sigkill"},
    {Event::BurstAndExit, "burst-exit"},
    {Event::BurstAndTerminate, "burst-sigterm"},
    {Event::BurstAndKill, "burst-sigkill"},
    {Event::Burst, "burst"},
    {Event::BurstOnTheOther, "burst-other"},
    {Event::Down, "down"},
    {Event::BurstAndDown, "burst-down"},
    {Event::Up, "up"},
    {Event::Reconnect, "reconnect"},
    {Event::BurstAndReconnect, "burst-reconnect"},
    {Event::SessionOfAPoll, "poll-session"},
    {Event::SessionOfNoPoll, "no-poll-session"},
    {Event::MakeAgain, "make-again"},
    {Event::Retarget, "retarget"},
};

std::string AllEventNames() {
  std::string names;
  for (const auto& [event, name] : kEventNames) names += std::string(name) + " ";
  return names;
}

// Events named one after the other, separated by spaces; nothing for a name
// that is none.
std::optional<std::vector<Event>> EventsNamed(const std::string& text) {
  std::istringstream names(text);
  std::vector<Event> events;
  for (std::string name; names >> name;) {
    const auto row = std::find_if(std::begin(kEventNames), std::end(kEventNames),
                                  [&](const auto& each) { return name == each.second; });
    if (row == std::end(kEventNames)) return std::nullopt;
    events.push_back(row->first);
  }
  return events;
}

class CountingOracle : public testing::Test {
 protected:
  void SetUp() override {
    if (!link_.problem().empty()) GTEST_SKIP() << link_.problem();
    ASSERT_TRUE(harness::MakeVethLinks(space(), link_.peerSpace(), "other", kOtherInterfaces));
    ASSERT_TRUE(harness::MakeVethLink(space(), link_.peerSpace(), kWlanLink));
    ASSERT_TRUE(harness::AwaitInterfaceRunning(space(), kWlanLink.name));
    interfaces_["GPRS"] = {&harness::kGprsLink, link_.GprsSocket(), link_.PeerSocket(), true};
    interfaces_["WLAN"] = {&kWlanLink, harness::UdpSocketIn(space(), kWlanLink.address),
                           harness::UdpSocketIn(link_.peerSpace(), kWlanLink.peerAddress), true};
    truth_.Made("GPRS");
    truth_.Made("WLAN");
    WriteRegistry();
    firstDay_ = Today();
  }

  const std::string& space() const { return link_.gprsSpace(); }
  Interface& target() { return interfaces_.at(target_); }
  const std::string& other() const { return target_ == "GPRS" ? kOther[1] : kOther[0]; }

  void WriteRegistry() const {
    harness::WriteFile(
        wenlox_.home() + "/.config/wenlox/registry.reg",
        "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\n\"connection\"=\"" + target_ + "\"\n");
  }

  // How often the event comes in this state; 0 where it cannot.
  int Weight(Event event) const {
    const bool up = interfaces_.at(target_).up;
    switch (event) {
      case Event::Start:
        return running_ ? 0 : 8;
      case Event::Exit:
      case Event::Terminate:
      case Event::Kill:
        return running_ ? 1 : 0;
      case Event::BurstAndExit:
      case Event::BurstAndTerminate:
      case Event::BurstAndKill:
        return running_ && up ? 1 : 0;
      case Event::Burst:
        return up ? 8 : 0;
      case Event::BurstOnTheOther:
        return interfaces_.at(other()).up ? 2 : 0;
      case Event::Down:
      case Event::BurstAndDown:
      case Event::BurstAndReconnect:
        return up ? 2 : 0;
      case Event::Reconnect:
        return up ? 1 : 0;
      case Event::Up:
        return up ? 0 : 4;
      case Event::SessionOfAPoll:
        return running_ && !up ? 3 : 0;
      case Event::SessionOfNoPoll:
        return up ? 0 : 2;
      case Event::MakeAgain:
        return 1;
      case Event::Retarget:
        return running_ ? 0 : 4;
    }
    return 0;
  }

  // Any event that the state allows, as often as its weight says.
  Event Pick(std::mt19937& random) const {
    std::vector<int> weights;
    for (const auto& [event, name] : kEventNames) weights.push_back(Weight(event));
    std::discrete_distribution<std::size_t> choose(weights.begin(), weights.end());
    return kEventNames[choose(random)].first;
  }

  // Does the event, notes it, and checks the file.
  void Do(Event event, std::mt19937& random) {
    if (Weight(event) == 0) {
      Fail(std::string(NameOf(event)) + " cannot come in this state");
      return;
    }
    std::string what = Perform(event, random);
    if (HasFailure()) return;
    what += running_ ? " [running, " : " [stopped, ";
    what += target_ + (target().up ? " up]" : " down]");
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - begun_);
    history_.push_back(std::to_string(history_.size() + 1) + ". (" +
                       std::to_string(elapsed.count()) + " ms) " + what);
    if (running_ && target().up) {
      AwaitHeld();
    } else {
      CheckNow();
    }
  }

  std::string Perform(Event event, std::mt19937& random) {
    switch (event) {
      case Event::Start:
        Start();
        return "start";
      case Event::Exit:
        return Stop(SIGINT, 0, "exit (SIGINT)");
      case Event::Terminate:
        return Stop(SIGTERM, 0, "SIGTERM");
      case Event::Kill:
        return Stop(SIGKILL, 128 + SIGKILL, "SIGKILL");
      case Event::BurstAndExit:
        return BurstFirst(random) + Stop(SIGINT, 0, "exit (SIGINT)");
      case Event::BurstAndTerminate:
        return BurstFirst(random) + Stop(SIGTERM, 0, "SIGTERM");
      case Event::BurstAndKill:
        return BurstFirst(random) + Stop(SIGKILL, 128 + SIGKILL, "SIGKILL");
      case Event::Burst:
        return "burst on " + target_ + ": " + Burst(target_, random);
      case Event::BurstOnTheOther:
        return "burst on " + other() + ": " + Burst(other(), random);
      case Event::Down:
        Bring(false);
        if (running_) AwaitOffline();
        return running_ ? "down, and the copy sees the session end" : "down";
      case Event::BurstAndDown: {
        const std::string burst = Burst(target_, random);
        Bring(false);
        return "burst on " + target_ + ": " + burst + ", down before a poll reads it";
      }
      case Event::Up:
        Bring(true);
        return "up";
      case Event::Reconnect:
        Bring(false);
        Bring(true);
        return "down and up at once";
      case Event::BurstAndReconnect: {
        const std::string burst = Burst(target_, random);
        Bring(false);
        Bring(true);
        return "burst on " + target_ + ": " + burst + ", down and up before a poll reads it";
      }
      case Event::SessionOfAPoll:
        return SessionOfAPoll(random);
      case Event::SessionOfNoPoll:
        return SessionOfNoPoll(random);
      case Event::MakeAgain:
        MakeAgain();
        return "deleted and made again";
      case Event::Retarget:
        target_ = other();
        WriteRegistry();
        return "target " + target_;
    }
    return "";
  }

  void Start() {
    wenlox_.Start(WENLOX_BINARY, kShortTicks, space());
    if (!wenlox_.WaitUntilPublished(kProcessLimit)) {
      Fail("the copy did not start");
      return;
    }
    running_ = true;
    truth_.CopyStarted(target_, Now());
  }

  std::string Stop(int signal, int exitCode, const std::string& what) {
    wenlox_.Signal(signal);
    const int ended = wenlox_.WaitForExit(kProcessLimit);
    running_ = false;
    truth_.CopyStopped();
    if (ended != exitCode) Fail(what + ": the copy ended with " + std::to_string(ended));
    return what;
  }

  // A burst that no poll reads before what comes next.
  std::string BurstFirst(std::mt19937& random) {
    return "burst on " + target_ + ": " + Burst(target_, random) + ", then ";
  }

  static const char* NameOf(Event event) {
    for (const auto& [each, name] : kEventNames) {
      if (each == event) return name;
    }
    return "";
  }

  // Datagrams of 1024 bytes on the wire each way, and now and then one of
  // another size.
  std::string Burst(const std::string& name, std::mt19937& random) {
    const Interface& interface = interfaces_.at(name);
    std::uniform_int_distribution<int> frames(4, 48);
    std::uniform_int_distribution<int> oddPayload(1, kMostOddPayload);
    std::bernoulli_distribution odd(0.5);
    const int sent = frames(random), received = frames(random);
    const int oddSent = odd(random) ? oddPayload(random) : 0;
    const int oddReceived = odd(random) ? oddPayload(random) : 0;
    harness::SendDatagrams(interface.localSocket, interface.link->peerAddress, sent,
                           kWholeFramePayload);
    harness::SendDatagrams(interface.peerSocket, interface.link->address, received,
                           kWholeFramePayload);
    ByteCounts oddFrames;
    if (oddSent > 0) {
      harness::SendDatagrams(interface.localSocket, interface.link->peerAddress, 1, oddSent);
      oddFrames.sent = oddSent + harness::kFrameOverhead;
    }
    if (oddReceived > 0) {
      harness::SendDatagrams(interface.peerSocket, interface.link->address, 1, oddReceived);
      oddFrames.received = oddReceived + harness::kFrameOverhead;
    }
    truth_.SentOddFrames(name, oddFrames);
    return std::to_string(sent) + " KB + " + std::to_string(oddFrames.sent) + " B out, " +
           std::to_string(received) + " KB + " + std::to_string(oddFrames.received) + " B in";
  }

  // Takes the target down or brings it up, at once, and waits until it
  // runs.
  void Bring(bool up) {
    const char* name = target().link->name;
    bool done = false;
    harness::InNamespace(space(), [&] { done = harness::SetInterfaceUp(name, up); });
    if (up) done = done && harness::AwaitInterfaceRunning(space(), name);
    if (!done) {
      Fail(std::string("cannot bring ") + name + (up ? " up" : " down"));
      return;
    }
    target().up = up;
    if (up) truth_.CameUp(target_, Now().at(target_).counts);
  }

  // Up, a burst, and down once a poll has read the burst (or one before
  // it, when the session's count was that high already): one or two polls
  // see the session. The copy has seen the last session end first: a down
  // and up between two of its polls would make this session's burst the
  // last one's, which the events that reconnect between polls try.
  std::string SessionOfAPoll(std::mt19937& random) {
    AwaitOffline();
    Bring(true);
    const std::uint64_t before = Now().at(target_).counts.received;
    const std::string burst = Burst(target_, random);
    const std::uint64_t burstIn = Now().at(target_).counts.received - before;
    std::string last;
    const bool read = harness::WaitUntil(
        [&] {
          const std::optional<std::uint64_t> read = SessionBytesIn(&last);
          return read && *read >= burstIn;
        },
        kCatchUp);
    if (!read) Fail("no poll read the session: " + last);
    Bring(false);
    return "a session of a poll or two, " + burst;
  }

  // Up, a burst and down at once: no poll sees it, or one does. A running
  // copy has seen the last session end first, as for a session of a poll:
  // a copy killed before it saw that end would lose what it had read of
  // that session and not written, which is not this event's question (see
  // the events that reconnect between polls).
  std::string SessionOfNoPoll(std::mt19937& random) {
    if (running_) AwaitOffline();
    Bring(true);
    const std::string burst = Burst(target_, random);
    Bring(false);
    return "a session of no poll, " + burst;
  }

  void MakeAgain() {
    const char* name = target().link->name;
    const std::optional<ByteCounts> last = CountsOf(name);
    if (last) truth_.Deleted(target_, *last);
    const bool made = harness::Shell("ip -n " + space() + " link del " + name) &&
                      harness::MakeVethLink(space(), link_.peerSpace(), *target().link) &&
                      harness::AwaitInterfaceRunning(space(), name);
    if (!made) {
      Fail(std::string("cannot make ") + name + " again");
      return;
    }
    target().up = true;
    truth_.Made(target_);
  }

  // What `wenlox --status --json` prints of the running copy, asked from
  // its namespace, where its answer can reach the asker.
  std::string Status() const {
    const WenloxProcess::Finished status =
        wenlox_.Run(WENLOX_BINARY, {"--status", "--json"}, seconds(5), {}, space());
    return status.output + status.errors;
  }

  // What the running copy has read of its session so far, received.
  std::optional<std::uint64_t> SessionBytesIn(std::string* answer) const {
    *answer = Status();
    const std::string key = "\"in_bytes\": ";
    const std::size_t at = answer->find(key);
    if (at == std::string::npos) return std::nullopt;
    return std::strtoull(answer->c_str() + at + key.size(), nullptr, 10);
  }

  // The running copy has seen its session end, and written what that
  // changed.
  void AwaitOffline() {
    std::string last;
    const bool offline = harness::WaitUntil(
        [&] {
          last = Status();
          return last.find("\"online\": false") != std::string::npos;
        },
        kCatchUp);
    if (!offline) Fail("the copy did not see the session end: " + last);
  }

  std::optional<ByteCounts> CountsOf(const char* name) const {
    ByteCounts counts;
    bool read = false;
    harness::InNamespace(
        space(), [&] { read = harness::KernelCounts(name, &counts.sent, &counts.received); });
    return read ? std::optional(counts) : std::nullopt;
  }

  InterfacesNow Now() const {
    InterfacesNow now;
    for (const auto& [name, interface] : interfaces_) {
      const std::optional<ByteCounts> counts = CountsOf(interface.link->name);
      if (counts) now[name] = {*counts, interface.up};
    }
    return now;
  }

  std::string CounterFile() const {
    return harness::ReadFile(wenlox_.DevicePath("Windows/info.tm"));
  }

  // The file as it is and what it may hold: read first, then the kernel's
  // counts, which can only have grown since the file was written.
  struct Look {
    std::string file;
    std::vector<long long> values;
    InterfacesNow now;
    ExpectedTotals expected;
  };

  Look LookNow() const {
    Look look;
    look.file = CounterFile();
    look.values = Values(look.file);
    look.now = Now();
    look.expected = truth_.Expected(look.now);
    return look;
  }

  // Empty when the file holds what it may; else what is wrong. Before the
  // first write there is no file: its figures are 0.
  std::string Problem(const Look& look) const {
    std::vector<long long> values = look.values;
    if (look.file.empty()) values.assign(kCounterFileValues, 0);
    if (values.size() < kCounterFileValues) return "the file holds fewer than seven values";
    const std::size_t links = values.size() - kCounterFileValues;
    if (links % kValuesPerHeldLink != 0 || links > std::size_t{kHeldLinks} * kValuesPerHeldLink) {
      return "the file's links are not whole, or more than eight";
    }
    if (values[6] == firstDay_ && Today() == firstDay_ &&
        (values[0] != values[4] || values[2] != values[4] || values[1] != values[5] ||
         values[3] != values[5])) {
      return "within one day, the day's and the month's figures are the total's";
    }
    const std::uint64_t in = TotalIn(values);
    const std::uint64_t out = TotalOut(values);
    if (in > look.expected.in.most || out > look.expected.out.most) return "ABOVE the kernel's";
    if (!look.expected.in.Holds(in) || !look.expected.out.Holds(out)) return "below the kernel's";
    return "";
  }

  // The running copy follows the target: the next snapshot holds all of it.
  // A figure above what the kernel counted fails at once.
  void AwaitHeld() {
    truth_.MustHold(target_, Now().at(target_).counts);
    Look look;
    std::string problem;
    harness::WaitUntil(
        [&] {
          look = LookNow();
          problem = Problem(look);
          return problem.empty() || problem.starts_with("ABOVE");
        },
        kCatchUp);
    Note(look, problem);
    if (problem.empty()) truth_.Settled(TotalIn(look.values), TotalOut(look.values), look.now);
  }

  void CheckNow() {
    const Look look = LookNow();
    Note(look, Problem(look));
  }

  void Note(const Look& look, const std::string& problem) {
    history_.back() += "  file " + std::to_string(TotalIn(look.values)) + " in, " +
                       std::to_string(TotalOut(look.values)) + " out; may hold " +
                       Text(look.expected.in) + " in, " + Text(look.expected.out) + " out";
    if (!problem.empty())
      Fail(problem + "\nfile: " + look.file + "\n" + truth_.Described(look.now));
  }

  void Fail(const std::string& problem) {
    std::string events;
    for (const std::string& line : history_) events += line + "\n";
    ADD_FAILURE() << problem << "\nevents:\n"
                  << events << "the running copy: " << (running_ ? Status() : "none")
                  << "\nlink lives:\n"
                  << harness::ReadFile(wenlox_.home() + "/.local/share/wenlox/link-lives")
                  << "standard error of the copies:\n"
                  << wenlox_.ErrorOutput() << "log:\n"
                  << harness::ReadFile(wenlox_.DevicePath("wenlox.log"));
  }

  void RunEvents(const std::vector<Event>& events, std::mt19937& random) {
    for (Event event : events) {
      if (!HasFailure()) Do(event, random);
    }
  }

  // A copy follows each of the two targets in turn, up, until it holds
  // all that the target carried, its traffic while the other was the
  // target too, and ends.
  void Finish(std::mt19937& random) {
    for (int turn = 0; turn < 2 && !HasFailure(); ++turn) {
      if (running_) Do(Event::Terminate, random);
      if (turn > 0 && !HasFailure()) Do(Event::Retarget, random);
      if (!target().up && !HasFailure()) Do(Event::Up, random);
      if (!HasFailure()) Do(Event::Start, random);
    }
    if (!HasFailure()) Do(Event::Terminate, random);
  }

  static inline const std::string kOther[2] = {"GPRS", "WLAN"};

  harness::VethPair link_;
  WenloxProcess wenlox_;
  harness::CountingTruth truth_;
  std::map<std::string, Interface> interfaces_;
  std::string target_ = "GPRS";
  bool running_ = false;
  INT firstDay_ = 0;
  std::vector<std::string> history_;
  std::chrono::steady_clock::time_point begun_ = std::chrono::steady_clock::now();
};

// A random run; WENLOX_TEST_EVENTS="start burst ..." runs the events named
// instead, from the first one.
TEST_F(CountingOracle, TheFileHoldsTheKernelsBytesOfTheTargetsLinks) {
  const unsigned seed = Seed();
  SCOPED_TRACE("seed " + std::to_string(seed) + " (WENLOX_TEST_SEED=" + std::to_string(seed) +
               " replays it)");
  std::mt19937 random(seed);
  if (const char* named = std::getenv("WENLOX_TEST_EVENTS")) {
    const std::optional<std::vector<Event>> events = EventsNamed(named);
    ASSERT_TRUE(events) << "WENLOX_TEST_EVENTS names events that are not among these: "
                        << AllEventNames();
    RunEvents(*events, random);
  } else {
    Do(Event::Start, random);
    for (int step = 0; step < kEvents && !HasFailure(); ++step) Do(Pick(random), random);
  }
  Finish(random);
}

struct SequenceCase {
  const char* name;
  const char* events;
  friend void PrintTo(const SequenceCase& row, std::ostream* out) { *out << row.name; }
};

class FixedSequences : public CountingOracle, public testing::WithParamInterface<SequenceCase> {};

TEST_P(FixedSequences, TheFileHoldsTheKernelsBytesOfTheTargetsLinks) {
  const std::optional<std::vector<Event>> events = EventsNamed(GetParam().events);
  ASSERT_TRUE(events) << GetParam().events;
  std::mt19937 random(1);
  RunEvents(*events, random);
  Finish(random);
}

// Each ends as every run does: a copy follows each target in turn until it
// holds all of it.
INSTANTIATE_TEST_SUITE_P(
    Edges, FixedSequences,
    testing::Values(
        SequenceCase{"a reconnect while no copy runs", "start burst sigterm reconnect burst start"},
        SequenceCase{"a burst read by no poll before a reconnect", "start burst-reconnect"},
        SequenceCase{"a burst read by no poll before SIGKILL", "start burst-sigkill start"},
        SequenceCase{"a session of a poll or two", "start down poll-session up"},
        SequenceCase{"the target made again",
                     "start burst make-again burst sigterm make-again start"},
        SequenceCase{"the other target's traffic while it was not the target",
                     "start burst sigterm retarget start burst-other sigterm retarget start"},
        SequenceCase{"a reconnect before the first poll of a link kept from the last run",
                     "start burst-sigterm down start no-poll-session up"},
        SequenceCase{"a reconnect before the first poll of an interface first seen down",
                     "start sigterm make-again down start no-poll-session up"},
        SequenceCase{"SIGKILL after a poll read a kept link and it came up again",
                     "start down sigterm start poll-session no-poll-session sigkill"},
        SequenceCase{"a target that stays up while the other's copies follow eight links",
                     "start burst sigterm retarget start down poll-session poll-session "
                     "poll-session poll-session poll-session poll-session poll-session "
                     "poll-session sigterm retarget start"}),
    tests::RowName{});

}  // namespace
