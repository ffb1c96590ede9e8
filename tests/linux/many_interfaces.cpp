// The real `wenlox` beside a thousand other interfaces that are up, as on a
// machine with many containers or tunnels: its target GPRS, a veth pair's
// end, is counted as it is beside none. The other thousand are veth pairs
// too, their ends in GPRS's namespace and their peers in the other one. The
// program runs in GPRS's namespace with ticks of 20 ms, so that a snapshot
// comes every 100 ms.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>

#include "tests/support/program_harness.h"
#include "tests/support/veth_pair.h"
#include "tests/support/wenlox_process.h"
#include "traffic/counter_file.h"

namespace {

using harness::kGprsAddress;
using harness::kPeerAddress;
using harness::SendDatagrams;
using std::chrono::seconds;

const std::map<std::string, std::string> kShortTicks{{"WENLOX_TEST_TIMER_MS", "20"}};
constexpr int kOtherInterfaces = 1000;

class ManyInterfaces : public testing::Test {
 protected:
  void SetUp() override {
    if (!link_.problem().empty()) GTEST_SKIP() << link_.problem();
    ASSERT_TRUE(
        harness::MakeVethLinks(link_.gprsSpace(), link_.peerSpace(), "wlx", kOtherInterfaces));
    harness::WriteFile(wenlox_.home() + "/.config/wenlox/registry.reg",
                       harness::SettingsWithTargetGprs());
  }

  std::string CounterFile() const {
    return harness::ReadFile(wenlox_.DevicePath("Windows/info.tm"));
  }

  // Waits until the counter file holds `count` values, the day's, the
  // month's and the total's figures being the kernel's counts of GPRS in
  // kilobytes: everything that GPRS carried since it came up.
  bool AwaitFileOfTheKernelsCounts(int count) const {
    return harness::WaitUntil(
        [&] {
          unsigned sent = 0, received = 0;
          if (!link_.GprsCounts(&sent, &received)) return false;
          const std::string figures =
              std::to_string(received >> 10) + " " + std::to_string(sent >> 10) + " ";
          const std::string file = CounterFile();
          return file.starts_with(figures + figures + figures) &&
                 std::count(file.begin(), file.end(), ' ') == count - 1;
        },
        seconds(10));
  }

  harness::VethPair link_;
  harness::WenloxProcess wenlox_;
};

TEST_F(ManyInterfaces, TheTargetsTrafficIsCounted) {
  wenlox_.Start(WENLOX_BINARY, kShortTicks, link_.gprsSpace());
  ASSERT_TRUE(wenlox_.WaitUntilPublished(seconds(10))) << wenlox_.ErrorOutput();
  const int gprsSocket = link_.GprsSocket();
  const int peerSocket = link_.PeerSocket();
  SendDatagrams(gprsSocket, kPeerAddress, 300, 1000);
  SendDatagrams(peerSocket, kGprsAddress, 100, 500);
  close(gprsSocket);
  close(peerSocket);
  ASSERT_TRUE(AwaitFileOfTheKernelsCounts(kCounterFileValues + kValuesPerHeldLink))
      << "while the session runs: " << CounterFile();

  ASSERT_TRUE(harness::Shell(link_.InGprs() + "link set GPRS down"));
  EXPECT_TRUE(AwaitFileOfTheKernelsCounts(kCounterFileValues + kValuesPerHeldLink))
      << "once the session ended, the file holds its link: " << CounterFile();

  kill(wenlox_.pid(), SIGTERM);
  EXPECT_EQ(wenlox_.WaitForExit(seconds(10)), 0);
}

}  // namespace
