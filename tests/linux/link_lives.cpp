// Lives of a Linux interface across the processes of one boot: a carrier
// that came up again while no process looked goes on with the interface's
// kept life, whether the interface was up or down when a process first
// looked; a kept start above the kernel's counts is a damaged record, and
// the life begins anew at the kernel's counts under another handle, said
// once. A power-off and boot of the device is a new process. A veth pair
// whose end GPRS is in the test's own namespace; the calls run in a forked
// child inside it.
#include "host/dialup/link_lives.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "host/host.h"
#include "platform/ras.h"
#include "tests/support/active_connections.h"
#include "tests/support/program_harness.h"
#include "tests/support/veth_pair.h"

namespace {

using harness::KernelCounts;
using harness::kPeerAddress;
using harness::Report;
using harness::SendDatagrams;
using harness::Shell;

struct SeenConnection {
  HRASCONN handle{};
  DWORD sent = 0;
  DWORD result = ERROR_INVALID_HANDLE;  // of the counts' request
};

SeenConnection FindGprs() {
  SeenConnection gprs;
  gprs.handle = harness::ActiveConnectionOf(u"GPRS");
  RAS_STATS statistics{};
  statistics.dwSize = sizeof(statistics);
  gprs.result = RasGetLinkStatistics(gprs.handle, 0, &statistics);
  gprs.sent = statistics.dwBytesXmited;
  return gprs;
}

void Boot() { host::Boot(host::DeviceConfig{.source = host::EventSourceKind::Scripted}); }

std::string Yes(bool yes) { return yes ? "yes" : "no"; }

class LinkLives : public testing::Test {
 protected:
  void SetUp() override {
    if (!link_.problem().empty()) GTEST_SKIP() << link_.problem();
  }

  Report RunInGprsSpace(const harness::GprsChildBody& body) {
    return harness::RunInGprsSpace(link_, body);
  }

  // Takes GPRS down and up, and waits until it runs again.
  bool Reconnect() const {
    Shell("ip link set GPRS down");
    Shell("ip link set GPRS up");
    return link_.AwaitGprsRunning();
  }

  harness::VethPair link_;
};

// The first process sees a life and ends; GPRS goes down and up while none
// runs; the next process finds the same handle, counting from the same
// start: everything the interface carried since, once.
TEST_F(LinkLives, AReconnectThatNoProcessSawGoesOnWithTheKeptLife) {
  const Report report = RunInGprsSpace([&](int gprsSocket, int, Report& report) {
    harness::ScriptedDevice device;
    SendDatagrams(gprsSocket, kPeerAddress, 100, 1000);
    const SeenConnection first = FindGprs();
    host::PowerOff();
    report["running again"] = Yes(Reconnect());
    SendDatagrams(gprsSocket, kPeerAddress, 20, 1000);
    Boot();
    const SeenConnection after = FindGprs();
    unsigned sent = 0, received = 0;
    KernelCounts("GPRS", &sent, &received);
    report["same handle"] = Yes(after.handle == first.handle && first.handle != HRASCONN{});
    report["sent after"] = std::to_string(after.sent);
    report["kernel sent"] = std::to_string(sent);
    host::PowerOff();
  });
  ASSERT_EQ(report.count("entered"), 1u) << "the child could not enter the namespaces";
  ASSERT_EQ(report.at("running again"), "yes");
  EXPECT_EQ(report.at("same handle"), "yes");
  EXPECT_EQ(report.at("sent after"), report.at("kernel sent")) << "up since its creation";
}

// A process that first looks while GPRS is down takes its kept life; when
// the carrier comes back, that life goes on.
TEST_F(LinkLives, AnInterfaceDownAtTheFirstLookGoesOnWithTheKeptLifeWhenItComesUp) {
  const Report report = RunInGprsSpace([&](int gprsSocket, int, Report& report) {
    harness::ScriptedDevice device;
    SendDatagrams(gprsSocket, kPeerAddress, 100, 1000);
    const SeenConnection first = FindGprs();
    host::PowerOff();
    Shell("ip link set GPRS down");
    Boot();
    report["listed while down"] = Yes(harness::ActiveConnectionOf(u"GPRS") != HRASCONN{});
    Shell("ip link set GPRS up");
    report["running again"] = Yes(link_.AwaitGprsRunning());
    SendDatagrams(gprsSocket, kPeerAddress, 20, 1000);
    const SeenConnection after = FindGprs();
    unsigned sent = 0, received = 0;
    KernelCounts("GPRS", &sent, &received);
    report["same handle"] = Yes(after.handle == first.handle && first.handle != HRASCONN{});
    report["sent after"] = std::to_string(after.sent);
    report["kernel sent"] = std::to_string(sent);

    // This process saw that life end and the next begin: a new life.
    report["running once more"] = Yes(Reconnect());
    report["new handle"] = Yes(FindGprs().handle != after.handle);
    host::PowerOff();
  });
  ASSERT_EQ(report.count("entered"), 1u) << "the child could not enter the namespaces";
  EXPECT_EQ(report.at("listed while down"), "no");
  ASSERT_EQ(report.at("running again"), "yes");
  EXPECT_EQ(report.at("same handle"), "yes");
  EXPECT_EQ(report.at("sent after"), report.at("kernel sent"));
  ASSERT_EQ(report.at("running once more"), "yes");
  EXPECT_EQ(report.at("new handle"), "yes");
}

// The kept start of GPRS's life is set above the kernel's counts, as a
// damaged file would have it: its counts are not handed out as a fall;
// the life begins again at the kernel's counts under another handle, and
// standard error says so once.
TEST_F(LinkLives, AKeptStartAboveTheKernelsCountsBeginsTheLifeAnew) {
  const Report report = RunInGprsSpace([&](int gprsSocket, int, Report& report) {
    harness::ScriptedDevice device;
    const std::string errors = device.home() + "/errors";
    const int errorFile = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(errorFile, STDERR_FILENO);
    const SeenConnection first = FindGprs();
    const std::string boot = host::dialup::ReadBootId();
    std::vector<host::dialup::LifeStart> kept = host::dialup::ReadLifeStarts(boot);
    report["kept"] = std::to_string(kept.size());
    for (host::dialup::LifeStart& start : kept) start.sent = start.received = 1ull << 40;
    host::dialup::KeepLifeStarts(boot, kept);
    host::PowerOff();

    Boot();
    const SeenConnection damaged = FindGprs();
    SendDatagrams(gprsSocket, kPeerAddress, 20, 1000);
    const SeenConnection after = FindGprs();
    const SeenConnection again = FindGprs();
    report["first request fails"] = Yes(damaged.result == ERROR_INVALID_HANDLE);
    report["kept handle then"] = Yes(damaged.handle == first.handle);
    report["new handle"] = Yes(after.handle != first.handle && after.handle != HRASCONN{});
    report["sent after"] = std::to_string(after.sent);
    report["sent again"] = std::to_string(again.sent);
    host::PowerOff();
    report["errors"] = harness::ReadFile(errors);
  });
  ASSERT_EQ(report.count("entered"), 1u) << "the child could not enter the namespaces";
  ASSERT_EQ(report.at("kept"), "1");
  EXPECT_EQ(report.at("kept handle then"), "yes");
  EXPECT_EQ(report.at("first request fails"), "yes");
  EXPECT_EQ(report.at("new handle"), "yes");
  EXPECT_EQ(report.at("sent after"), std::to_string(20 * (1000 + harness::kFrameOverhead)));
  EXPECT_EQ(report.at("sent again"), report.at("sent after"));
  const std::string& errors = report.at("errors");
  const std::string said = "the kept start of GPRS's connection lies above the kernel's counts";
  EXPECT_NE(errors.find(said), std::string::npos) << errors;
  EXPECT_EQ(errors.find(said), errors.rfind(said)) << "said once";
}

}  // namespace
