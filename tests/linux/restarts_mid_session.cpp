// The real `wenlox`, ended and started again: the counter file then holds
// the kernel's byte counts of the link once, whether the first run ended on
// SIGTERM or SIGINT (as Exit does: a close request, and a snapshot on its
// way out) or was killed after a snapshot, whether the link stayed up while
// no copy ran or went down and up again then (a reconnect that no copy
// saw), and whether the first run saw its session end before it stopped.
// The program runs in the link's namespace with ticks of 20 ms, so that a
// snapshot comes every 100 ms.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "tests/support/case_names.h"
#include "tests/support/program_harness.h"
#include "tests/support/veth_pair.h"
#include "tests/support/wenlox_process.h"
#include "traffic/counter_file.h"
#include "traffic/day_stamp.h"

namespace {

using harness::kGprsAddress;
using harness::kPeerAddress;
using harness::SendDatagrams;
using harness::WenloxProcess;
using std::chrono::seconds;

const std::map<std::string, std::string> kShortTicks{{"WENLOX_TEST_TIMER_MS", "20"}};

INT Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return MakeDayStamp(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

struct StopCase {
  const char* name;
  int signal;
  int exitCode;
  bool downBeforeStop;    // the first run sees its session end, the link comes up while stopped
  bool reconnectStopped;  // the link goes down and up while no copy runs
  friend void PrintTo(const StopCase& row, std::ostream* out) { *out << row.name; }
};

class RestartsMidSession : public testing::TestWithParam<StopCase> {
 protected:
  void SetUp() override {
    if (!link_.problem().empty()) GTEST_SKIP() << link_.problem();
    gprsSocket_ = link_.GprsSocket();
    peerSocket_ = link_.PeerSocket();
    harness::WriteFile(first_.home() + "/.config/wenlox/registry.reg",
                       harness::SettingsWithTargetGprs());
  }

  std::string CounterFile() const {
    return harness::ReadFile(first_.DevicePath("Windows/info.tm"));
  }

  // Waits until the counter file holds `count` values whose figures are the
  // kernel's counts in kilobytes: the file has caught up with the link.
  bool AwaitFileOfTheKernelsCounts(std::size_t count) const {
    return harness::WaitUntil(
        [&] {
          unsigned sent = 0, received = 0;
          const std::vector<long long> values = harness::CounterFileValues(CounterFile());
          return link_.GprsCounts(&sent, &received) && values.size() == count &&
                 values[4] == received >> 10 && values[5] == sent >> 10;
        },
        seconds(10));
  }

  // The running copy says it is offline: it has seen the session end. It is
  // asked from its own namespace, where its answer can reach the asker.
  bool AwaitOffline(const WenloxProcess& copy) const {
    std::string last;
    const bool offline = harness::WaitUntil(
        [&] {
          const WenloxProcess::Finished status =
              copy.Run(WENLOX_BINARY, {"--status", "--json"}, seconds(5), {}, link_.gprsSpace());
          last = status.output + status.errors;
          return status.output.find("\"online\": false") != std::string::npos;
        },
        seconds(10));
    if (!offline) ADD_FAILURE() << last;
    return offline;
  }

  harness::VethPair link_;
  int gprsSocket_ = -1;
  int peerSocket_ = -1;
  WenloxProcess first_;
};

TEST_P(RestartsMidSession, CountTheLinksBytesOnce) {
  const StopCase& row = GetParam();
  first_.Start(WENLOX_BINARY, kShortTicks, link_.gprsSpace());
  ASSERT_TRUE(first_.WaitUntilPublished(seconds(10))) << first_.ErrorOutput();
  SendDatagrams(gprsSocket_, kPeerAddress, 300, 1000);
  SendDatagrams(peerSocket_, kGprsAddress, 100, 500);
  ASSERT_TRUE(AwaitFileOfTheKernelsCounts(kCounterFileValues + kValuesPerHeldLink))
      << CounterFile();
  if (row.downBeforeStop) {
    ASSERT_TRUE(harness::Shell(link_.InGprs() + "link set GPRS down"));
    ASSERT_TRUE(AwaitOffline(first_)) << "the first run sees its session end";
  }
  kill(first_.pid(), row.signal);
  ASSERT_EQ(first_.WaitForExit(seconds(10)), row.exitCode);

  // While no program runs, the link goes on carrying, and may go down and
  // come up again.
  if (!row.downBeforeStop) SendDatagrams(gprsSocket_, kPeerAddress, 100, 1000);
  if (row.reconnectStopped) {
    ASSERT_TRUE(harness::Shell(link_.InGprs() + "link set GPRS down"));
  }
  if (row.reconnectStopped || row.downBeforeStop) {
    ASSERT_TRUE(harness::Shell(link_.InGprs() + "link set GPRS up"));
    ASSERT_TRUE(link_.AwaitGprsRunning());
    SendDatagrams(gprsSocket_, kPeerAddress, 30, 1000);
  }

  WenloxProcess second(WenloxProcess::SameHomeAs{first_});
  second.Start(WENLOX_BINARY, kShortTicks, link_.gprsSpace());
  ASSERT_TRUE(second.WaitUntilPublished(seconds(10))) << second.ErrorOutput();
  SendDatagrams(peerSocket_, kGprsAddress, 50, 700);
  ASSERT_TRUE(AwaitFileOfTheKernelsCounts(kCounterFileValues + kValuesPerHeldLink))
      << CounterFile();

  unsigned sent = 0, received = 0;
  ASSERT_TRUE(link_.GprsCounts(&sent, &received));
  ASSERT_TRUE(harness::Shell(link_.InGprs() + "link set GPRS down"));
  ASSERT_TRUE(AwaitOffline(second));
  const std::string in = std::to_string(received >> 10);
  const std::string out = std::to_string(sent >> 10);
  const std::string day = in + " " + out;
  EXPECT_EQ(
      CounterFile().rfind(day + " " + day + " " + day + " " + std::to_string(Today()) + " ", 0), 0u)
      << CounterFile();

  kill(second.pid(), SIGTERM);
  EXPECT_EQ(second.WaitForExit(seconds(10)), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Stops, RestartsMidSession,
    testing::Values(StopCase{"SIGTERM", SIGTERM, 0, false, false},
                    StopCase{"SIGINT", SIGINT, 0, false, false},
                    StopCase{"SIGKILL", SIGKILL, 128 + SIGKILL, false, false},
                    StopCase{"SIGTERM, a reconnect while stopped", SIGTERM, 0, false, true},
                    StopCase{"SIGINT, a reconnect while stopped", SIGINT, 0, false, true},
                    StopCase{"SIGKILL, a reconnect while stopped", SIGKILL, 128 + SIGKILL, false,
                             true},
                    StopCase{"SIGTERM after the session ended, up again while stopped", SIGTERM, 0,
                             true, false},
                    StopCase{"SIGKILL after the session ended, up again while stopped", SIGKILL,
                             128 + SIGKILL, true, false}),
    tests::RowName{});

}  // namespace
