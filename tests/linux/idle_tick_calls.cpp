// The system calls of an idle tick of the real `wenlox`, headless, its
// target the loopback of a network namespace of its own, where nothing
// changes: the wait, the request for the target's counts and its answer.
// The link-news socket is read only when the wait finds it readable, and
// the thread looks at nothing without waiting before it waits. strace,
// attached once the program is ready, records a few seconds of ticks of
// 200 ms; a fifth tick looks at the time zone's file too, and one that
// writes the counter file while online makes more calls, but no more looks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_harness.h"
#include "tests/support/temporary_home.h"
#include "tests/support/veth_pair.h"
#include "tests/support/wenlox_process.h"

namespace {

using std::chrono::seconds;

const std::map<std::string, std::string> kTicksOf200Ms{{"WENLOX_TEST_TIMER_MS", "200"}};
constexpr int kTracedSeconds = 4;
constexpr int kFewestTicks = 10;

// A network namespace whose only interface is its loopback, up.
class QuietSpace {
 public:
  QuietSpace() : name_(harness::MakeNetworkNamespace("idle")) {
    if (!name_.empty() && !harness::Shell("ip -n " + name_ + " link set lo up")) name_.clear();
  }
  ~QuietSpace() {
    if (!name_.empty()) harness::Shell("ip netns del " + name_);
  }
  QuietSpace(const QuietSpace&) = delete;
  QuietSpace& operator=(const QuietSpace&) = delete;

  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

// One system call as strace writes it: "name(arguments) = result".
struct Call {
  std::string name;
  std::string line;
};

// A wait that may sleep: ppoll with a timeout that is not zero, or the
// sleep that strace found the program in when it attached.
bool IsBlockingWait(const Call& call) {
  if (call.name == "restart_syscall") return true;
  return call.name == "ppoll" && call.line.find("{tv_sec=0, tv_nsec=0}") == std::string::npos;
}

std::vector<Call> CallsOf(const std::string& trace) {
  std::vector<Call> calls;
  for (const std::string& line : harness::Lines(trace)) {
    const std::size_t open = line.find('(');
    if (open == std::string::npos || line.find("<detached") != std::string::npos) continue;
    calls.push_back(Call{line.substr(0, open), line});
  }
  return calls;
}

// The calls from the end of one sleeping wait to the end of the next, the
// next one included; what came before the first and after the last is left
// out.
std::vector<std::vector<Call>> TicksOf(const std::vector<Call>& calls) {
  std::vector<std::vector<Call>> ticks;
  std::vector<Call> tick;
  bool begun = false;
  for (const Call& call : calls) {
    if (begun) tick.push_back(call);
    if (!IsBlockingWait(call)) continue;
    if (begun) ticks.push_back(tick);
    tick.clear();
    begun = true;
  }
  return ticks;
}

// The names of the calls; the time zone's file looked at (which a fifth
// tick does, so that a changed zone shows) is "zone".
std::string NamesOf(const std::vector<Call>& tick) {
  std::string names;
  for (const Call& call : tick) {
    const bool zone = call.line.find("\"/etc/localtime\"") != std::string::npos;
    names += (names.empty() ? "" : " ") + (zone ? std::string("zone") : call.name);
  }
  return names;
}

bool WritesAFile(const std::vector<Call>& tick) {
  for (const Call& call : tick) {
    if (call.name.starts_with("rename")) return true;
  }
  return false;
}

// The counts asked for and answered, after the zone's file at a fifth tick,
// and the wait.
bool IsIdleTick(const std::string& names) {
  static const std::regex idle("((zone )?sendto recvfrom )+ppoll");
  return std::regex_match(names, idle);
}

bool GivesBackPages(const std::vector<Call>& tick) {
  for (const Call& call : tick) {
    if (call.name == "madvise") return true;
  }
  return false;
}

TEST(IdleTick, MakesTheWaitTheCountsRequestAndItsAnswer) {
  if (geteuid() != 0) GTEST_SKIP() << "making a network namespace needs root";
  ASSERT_TRUE(harness::Shell("command -v strace")) << "strace is not installed";
  QuietSpace space;
  ASSERT_FALSE(space.name().empty()) << "cannot make a network namespace";
  harness::WenloxProcess wenlox;
  harness::WriteFile(wenlox.home() + "/.config/wenlox/registry.reg",
                     "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\n\"connection\"=\"lo\"\n");
  wenlox.Start(WENLOX_BINARY, kTicksOf200Ms, space.name());
  ASSERT_TRUE(wenlox.WaitUntilPublished(seconds(10))) << wenlox.ErrorOutput();

  const std::string tracePath = wenlox.home() + "/trace";
  ASSERT_TRUE(harness::Shell("timeout -s INT " + std::to_string(kTracedSeconds) +
                             " strace -qq -o " + tracePath + " -p " + std::to_string(wenlox.pid()) +
                             "; test -s " + tracePath))
      << "strace could not follow the program";
  const std::vector<std::vector<Call>> ticks = TicksOf(CallsOf(harness::ReadFile(tracePath)));
  ASSERT_GE(ticks.size(), static_cast<std::size_t>(kFewestTicks));

  int idle = 0;
  int looks = 0;
  int emptyReads = 0;
  std::vector<std::string> others;
  for (const std::vector<Call>& tick : ticks) {
    for (const Call& call : tick) {
      looks += call.name == "ppoll" && !IsBlockingWait(call);
      emptyReads += call.line.find("EAGAIN") != std::string::npos;
    }
    if (WritesAFile(tick)) continue;
    // Start-up's pages are given back at the second wait, which may be
    // the first one traced: once, and before any idle tick.
    if (&tick == &ticks.front() && GivesBackPages(tick)) continue;
    const std::string names = NamesOf(tick);
    // A tick that came late, under load, may find the next one due too:
    // both ask for the counts before the wait.
    if (IsIdleTick(names)) {
      ++idle;
    } else {
      others.push_back(names);
    }
  }
  EXPECT_EQ(looks, 0) << "looks without waiting";
  EXPECT_EQ(emptyReads, 0) << "reads that found nothing";
  std::ostringstream listed;
  for (const std::string& names : others) listed << "\n  " << names;
  EXPECT_TRUE(others.empty()) << "ticks that write nothing and make other calls:" << listed.str();
  EXPECT_GE(idle, static_cast<int>(ticks.size()) * 3 / 4) << "most ticks write nothing";
}

}  // namespace
