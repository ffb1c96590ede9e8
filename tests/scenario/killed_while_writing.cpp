// The real `wenlox`, killed with SIGKILL again and again at moments chosen
// at random, while it follows the loopback interface and writes its counter
// file every 50 ms (ticks of 10 ms): after every kill the file is whole
// (seven or more integers, as written), and no all-time figure has gone
// back. The seed of the moments is printed when it fails.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/program_harness.h"
#include "tests/support/veth_pair.h"
#include "tests/support/wenlox_process.h"

namespace {

using harness::WenloxProcess;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr int kKills = 60;
constexpr int kLongestLifeMs = 250;
constexpr char kTargetLoopback[] =
    "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\n"
    "\"connection\"=hex:6c,00,6f,00,00,00\n";

// Datagrams over the loopback interface, so that its counts grow.
class LoopbackTraffic {
 public:
  LoopbackTraffic() {
    receiver_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sender_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    address_.sin_family = AF_INET;
    address_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(receiver_, reinterpret_cast<const sockaddr*>(&address_), sizeof(address_)) != 0)
      return;
    socklen_t length = sizeof(address_);
    getsockname(receiver_, reinterpret_cast<sockaddr*>(&address_), &length);
  }
  ~LoopbackTraffic() {
    close(receiver_);
    close(sender_);
  }
  LoopbackTraffic(const LoopbackTraffic&) = delete;
  LoopbackTraffic& operator=(const LoopbackTraffic&) = delete;

  void Send(int datagrams) {
    const std::string payload(1400, 'k');
    for (int each = 0; each < datagrams; ++each) {
      sendto(sender_, payload.data(), payload.size(), MSG_DONTWAIT,
             reinterpret_cast<const sockaddr*>(&address_), sizeof(address_));
      char discard[2048];
      recv(receiver_, discard, sizeof(discard), MSG_DONTWAIT);
    }
  }

 private:
  int receiver_ = -1;
  int sender_ = -1;
  sockaddr_in address_{};
};

// As the program writes it: seven or more decimal integers, each with an
// optional minus sign, one space between them and nothing else.
bool WrittenWhole(const std::string& text) {
  int numbers = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    if (numbers > 0 && text[at++] != ' ') return false;
    if (at < text.size() && text[at] == '-') ++at;
    const std::size_t digits = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    if (at == digits) return false;
    ++numbers;
  }
  return numbers >= 7;
}

TEST(KilledWhileWriting, TheCounterFileStaysWholeAndItsTotalsNeverGoBack) {
  if (!harness::InterfaceRunning("lo")) GTEST_SKIP() << "the loopback interface is not up here";
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 moments(seed);
  std::uniform_int_distribution<int> lifeMs(0, kLongestLifeMs);

  WenloxProcess wenlox;
  harness::WriteFile(wenlox.home() + "/.config/wenlox/registry.reg", kTargetLoopback);
  const std::string counterFile = wenlox.DevicePath("Windows/info.tm");
  LoopbackTraffic traffic;
  long long totalIn = 0;
  long long totalOut = 0;
  int sessionFiles = 0;
  for (int kill = 1; kill <= kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    wenlox.Start(WENLOX_BINARY, {{"WENLOX_TEST_TIMER_MS", "10"}});
    const auto deadline = std::chrono::steady_clock::now() + milliseconds(lifeMs(moments));
    while (std::chrono::steady_clock::now() < deadline) {
      traffic.Send(4);
      std::this_thread::sleep_for(milliseconds(2));
    }
    ::kill(wenlox.pid(), SIGKILL);
    ASSERT_EQ(wenlox.WaitForExit(seconds(10)), 128 + SIGKILL);

    const std::string content = harness::ReadFile(counterFile);
    if (content.empty() && totalIn == 0 && totalOut == 0) continue;  // before the first write
    ASSERT_TRUE(WrittenWhole(content)) << "\"" << content << "\"";
    const std::vector<long long> values = harness::CounterFileValues(content);
    EXPECT_GE(values[4], totalIn) << content;
    EXPECT_GE(values[5], totalOut) << content;
    totalIn = values[4];
    totalOut = values[5];
    sessionFiles += values.size() == 10;
  }
  EXPECT_GT(sessionFiles, 0) << "no run lived to write a snapshot";
  EXPECT_GT(totalOut, 0) << "the loopback's traffic never reached the file";
}

}  // namespace
