// The Linux interfaces as dial-up connections, with real traffic: a veth
// pair whose end in the test's own network namespace is named GPRS, the
// other end in a second namespace. The program runs in a forked child that
// has entered the GPRS namespace and reports what it saw.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/commands.h"
#include "host/events/scripted.h"
#include "platform/planner.h"
#include "platform/ras.h"
#include "platform/windows.h"
#include "tests/support/active_connections.h"
#include "tests/support/planner_setting.h"
#include "tests/support/program_harness.h"
#include "tests/support/veth_pair.h"

namespace {

using harness::ActiveNames;
using harness::EntryNames;
using harness::InterfaceUp;
using harness::KernelCounts;
using harness::kFrameOverhead;
using harness::kGprsAddress;
using harness::kPeerAddress;
using harness::Report;
using harness::SendDatagrams;
using harness::Shell;

// The seven figures of a counter file, as a reader of seven takes them.
std::string SevenValues(const std::string& file) {
  std::istringstream in(file);
  std::string seven;
  long long value = 0;
  for (int read = 0; read < 7 && in >> value; ++read)
    seven += (read ? " " : "") + std::to_string(value);
  return seven;
}

// An active connection as the dial-up calls give it: its handle, state and
// byte counts; the handle is 0 when there is none.
struct SeenConnection {
  HRASCONN handle{};
  RASCONNSTATE state = 0;
  DWORD sent = 0;
  DWORD received = 0;
};

SeenConnection FindConnection(std::u16string_view entry) {
  SeenConnection gprs;
  gprs.handle = harness::ActiveConnectionOf(entry);
  RASCONNSTATUS status{};
  status.dwSize = sizeof(status);
  if (RasGetConnectStatus(gprs.handle, &status) == ERROR_SUCCESS) gprs.state = status.rasconnstate;
  RAS_STATS statistics{};
  statistics.dwSize = sizeof(statistics);
  if (RasGetLinkStatistics(gprs.handle, 0, &statistics) == ERROR_SUCCESS) {
    gprs.sent = statistics.dwBytesXmited;
    gprs.received = statistics.dwBytesRcved;
  }
  return gprs;
}

SeenConnection FindGprs() { return FindConnection(u"GPRS"); }

class InterfaceSessions : public testing::Test {
 protected:
  void SetUp() override {
    if (!link_.problem().empty()) GTEST_SKIP() << link_.problem();
  }

  Report RunInGprsSpace(const harness::GprsChildBody& body) {
    return harness::RunInGprsSpace(link_, body);
  }

  harness::VethPair link_;
};

// Two sessions of GPRS in the running program. The first carries 300
// datagrams of 1000 bytes out and 100 of 500 in and ends when the link is
// taken down; the second, after the link is up again, carries 50 of 1000
// out and ends when Disconnect hangs it up.
TEST_F(InterfaceSessions, TheCountersMatchTheKernelsByteCounts) {
  // The datagrams cross the pair only once it runs: until then the kernel
  // drops them.
  ASSERT_TRUE(link_.AwaitGprsRunning());
  const Report report = RunInGprsSpace([&](int gprsSocket, int peerSocket, Report& report) {
    harness::ScriptedDevice device;
    harness::WriteFile(device.RegistryPath(), harness::SettingsWithTargetGprs());
    harness::WriteFile(device.DevicePath("Windows/info.tm"), "0 0 0 0 0 0 8627");
    using host::scripted::At;
    At(500, [&] {
      report["active"] = ActiveNames();
      report["entries"] = EntryNames();
      report["online at start"] = appState.traffic.online ? "yes" : "no";
    });
    At(1000, [&] {
      SendDatagrams(gprsSocket, kPeerAddress, 300, 1000);
      SendDatagrams(peerSocket, kGprsAddress, 100, 500);
      unsigned sent = 0, received = 0;
      KernelCounts("GPRS", &sent, &received);
      report["kernel sent"] = std::to_string(sent);
      report["kernel received"] = std::to_string(received);
    });
    At(12000, [] { Shell("ip link set GPRS down"); });
    At(21000, [&] {
      report["online after down"] = appState.traffic.online ? "yes" : "no";
      report["file after first"] = harness::ReadFile(device.DevicePath("Windows/info.tm"));
      Shell("ip link set GPRS up");
    });
    At(31000, [&] {
      report["online again"] = appState.traffic.online ? "yes" : "no";
      SendDatagrams(gprsSocket, kPeerAddress, 50, 1000);
    });
    At(41000, [] {
      PostMessageW(appState.mainWindow, WM_COMMAND, MAKEWPARAM(kCommandToggleConnection, 0), 0);
    });
    At(42000, [&] { report["up after disconnect"] = InterfaceUp("GPRS") ? "yes" : "no"; });
    At(51000, [&] {
      report["online after disconnect"] = appState.traffic.online ? "yes" : "no";
      report["file after second"] = harness::ReadFile(device.DevicePath("Windows/info.tm"));
      PostMessageW(appState.mainWindow, WM_CLOSE, 0, 0);
    });
    report["exit"] = std::to_string(device.RunProgram());
  });

  ASSERT_EQ(report.count("entered"), 1u) << "the child could not enter the namespaces";
  EXPECT_EQ(report.at("exit"), "0");
  EXPECT_EQ(report.at("entries"), "lo;GPRS;") << "every interface, in the kernel's order";
  EXPECT_EQ(report.at("active"), "GPRS;") << "only interfaces that are up";
  EXPECT_EQ(report.at("online at start"), "yes");

  const unsigned firstSent = 300 * (1000 + kFrameOverhead);
  const unsigned firstReceived = 100 * (500 + kFrameOverhead);
  EXPECT_EQ(report.at("kernel sent"), std::to_string(firstSent));
  EXPECT_EQ(report.at("kernel received"), std::to_string(firstReceived));
  const std::string firstIn = std::to_string(firstReceived >> 10);  // 52
  const std::string firstOut = std::to_string(firstSent >> 10);     // 305
  const std::string first = firstIn + " " + firstOut;
  EXPECT_EQ(report.at("online after down"), "no");
  EXPECT_EQ(SevenValues(report.at("file after first")),
            first + " " + first + " " + first + " 8627");

  EXPECT_EQ(report.at("online again"), "yes");
  EXPECT_EQ(report.at("up after disconnect"), "no");
  EXPECT_EQ(report.at("online after disconnect"), "no");
  // The second session counts from its own start, though the kernel's counts run on.
  const unsigned secondSent = 50 * (1000 + kFrameOverhead);
  const std::string both = firstIn + " " + std::to_string((firstSent >> 10) + (secondSent >> 10));
  EXPECT_EQ(SevenValues(report.at("file after second")), both + " " + both + " " + both + " 8627");
}

// With its peer down, GPRS is up but has no carrier: an active connection
// that is not connected, so no session starts until the carrier comes.
TEST_F(InterfaceSessions, AnInterfaceUpWithoutCarrierIsNotConnected) {
  ASSERT_TRUE(Shell(link_.InPeer() + "link set peer down"));
  const Report report = RunInGprsSpace([&](int, int, Report& report) {
    harness::ScriptedDevice device;
    harness::WriteFile(device.RegistryPath(), harness::SettingsWithTargetGprs());
    using host::scripted::At;
    At(500, [&] {
      const SeenConnection gprs = FindGprs();
      report["listed"] = gprs.handle != HRASCONN{} ? "yes" : "no";
      report["connected"] = gprs.state == RASCS_Connected ? "yes" : "no";
      report["online"] = appState.traffic.online ? "yes" : "no";
      Shell(link_.InPeer() + "link set peer up");
      report["running again"] = link_.AwaitGprsRunning() ? "yes" : "no";
    });
    At(11000, [&] {
      report["online with carrier"] = appState.traffic.online ? "yes" : "no";
      PostMessageW(appState.mainWindow, WM_CLOSE, 0, 0);
    });
    device.RunProgram();
  });
  ASSERT_EQ(report.count("entered"), 1u) << "the child could not enter the namespaces";
  EXPECT_EQ(report.at("listed"), "yes");
  EXPECT_EQ(report.at("connected"), "no");
  EXPECT_EQ(report.at("online"), "no");
  ASSERT_EQ(report.at("running again"), "yes");
  EXPECT_EQ(report.at("online with carrier"), "yes");
}

// GPRS goes down and up again at 15 s, between the polls of 10 s and 20 s,
// with 300 datagrams before and 50 after. The session goes on: the first
// life's share is folded and written when the poll sees the new handle,
// with the new life's first reading, and the new life counts from where
// the kernel's counts stood at the last reading of the old one. The file
// names the new life alone: the old one's handle does not come back.
TEST_F(InterfaceSessions, ALinkDownAndUpBetweenTwoPollsIsANewLinkOfTheSession) {
  const Report report = RunInGprsSpace([&](int gprsSocket, int peerSocket, Report& report) {
    harness::ScriptedDevice device;
    harness::WriteFile(device.RegistryPath(), harness::SettingsWithTargetGprs());
    harness::WriteFile(device.DevicePath("Windows/info.tm"), "0 0 0 0 0 0 8627");
    using host::scripted::At;
    unsigned firstSent = 0, firstReceived = 0, allSent = 0, allReceived = 0;
    At(1000, [&] {
      SendDatagrams(gprsSocket, kPeerAddress, 300, 1000);
      SendDatagrams(peerSocket, kGprsAddress, 100, 500);
    });
    At(11000, [&] {
      KernelCounts("GPRS", &firstSent, &firstReceived);
      report["handle before"] = std::to_string(static_cast<INT>(FindGprs().handle));
    });
    At(15000, [&] {
      Shell("ip link set GPRS down");
      Shell("ip link set GPRS up");
      report["running again"] = link_.AwaitGprsRunning() ? "yes" : "no";
      SendDatagrams(gprsSocket, kPeerAddress, 50, 1000);
    });
    At(21000, [&] {
      report["online after"] = appState.traffic.online ? "yes" : "no";
      // As the counter file holds it: a signed decimal.
      report["handle after"] = std::to_string(static_cast<INT>(FindGprs().handle));
      report["file after"] = harness::ReadFile(device.DevicePath("Windows/info.tm"));
    });
    At(31000, [&] {
      KernelCounts("GPRS", &allSent, &allReceived);
      Shell("ip link set GPRS down");
    });
    At(41000, [&] {
      report["file at the end"] = harness::ReadFile(device.DevicePath("Windows/info.tm"));
      const unsigned in = (firstReceived >> 10) + ((allReceived - firstReceived) >> 10);
      const unsigned out = (firstSent >> 10) + ((allSent - firstSent) >> 10);
      report["both"] = std::to_string(in) + " " + std::to_string(out);
      PostMessageW(appState.mainWindow, WM_CLOSE, 0, 0);
    });
    device.RunProgram();
  });
  ASSERT_EQ(report.count("entered"), 1u) << "the child could not enter the namespaces";
  ASSERT_EQ(report.at("running again"), "yes");
  EXPECT_NE(report.at("handle after"), report.at("handle before"));
  EXPECT_EQ(report.at("online after"), "yes");
  const std::string both = report.at("both");
  EXPECT_EQ(SevenValues(report.at("file after")), both + " " + both + " " + both + " 8627");
  const std::string afterSeven =
      report.at("file after").substr(SevenValues(both + " " + both + " " + both + " 8627").size());
  EXPECT_EQ(afterSeven.rfind(" " + report.at("handle after") + " ", 0), 0u) << afterSeven;
  EXPECT_EQ(afterSeven.find(" " + report.at("handle before") + " "), std::string::npos)
      << "the life that ended before the new one began is let go";
  EXPECT_EQ(report.at("file at the end"), report.at("file after"));
}

// What one run of the program saw of a life, the next run sees too: the
// life keeps its handle, and its counts start where the first run saw it
// begin, not at the interface's start. A power-off and boot of the device
// is the restart.
TEST_F(InterfaceSessions, ALifeKeepsItsHandleAndItsStartAcrossARestart) {
  const Report report = RunInGprsSpace([&](int gprsSocket, int, Report& report) {
    harness::ScriptedDevice device;
    const HRASCONN firstLife = FindGprs().handle;
    SendDatagrams(gprsSocket, kPeerAddress, 100, 1000);
    FindGprs();
    unsigned sentAtTheEnd = 0, sentNow = 0, received = 0;
    KernelCounts("GPRS", &sentAtTheEnd, &received);
    Shell("ip link set GPRS down");
    Shell("ip link set GPRS up");
    report["running again"] = link_.AwaitGprsRunning() ? "yes" : "no";
    const HRASCONN secondLife = FindGprs().handle;
    SendDatagrams(gprsSocket, kPeerAddress, 20, 1000);
    const SeenConnection before = FindGprs();
    KernelCounts("GPRS", &sentNow, &received);
    host::PowerOff();
    host::Boot(host::DeviceConfig{.source = host::EventSourceKind::Scripted});
    const SeenConnection after = FindGprs();
    report["lives differ"] = firstLife != secondLife ? "yes" : "no";
    report["handle kept"] =
        after.handle == before.handle && after.handle == secondLife ? "yes" : "no";
    report["sent since the last reading of the first life"] =
        std::to_string(sentNow - sentAtTheEnd);
    report["sent before"] = std::to_string(before.sent);
    report["sent after"] = std::to_string(after.sent);
  });
  ASSERT_EQ(report.count("entered"), 1u) << "the child could not enter the namespaces";
  ASSERT_EQ(report.at("running again"), "yes");
  EXPECT_EQ(report.at("lives differ"), "yes");
  EXPECT_EQ(report.at("handle kept"), "yes");
  EXPECT_EQ(report.at("sent before"), report.at("sent since the last reading of the first life"));
  EXPECT_EQ(report.at("sent after"), report.at("sent before"));
}

// The loopback's carrier never counts a new coming-up, so after it went
// down and up nothing tells its lives apart: it keeps its handle, and its
// counts go on rather than start again, which a session would take for a
// wrap of 4 GiB.
TEST_F(InterfaceSessions, AnInterfaceUpAgainUnderTheSameHandleGoesOnCounting) {
  const Report report = RunInGprsSpace([&](int, int, Report& report) {
    Shell("ip link set lo up");
    harness::ScriptedDevice device;
    const int udp = harness::LoopbackSocket();
    harness::SendDatagrams(udp, "127.0.0.1", 30, 1000);
    const SeenConnection before = FindConnection(u"lo");
    Shell("ip link set lo down");
    report["listed while down"] = harness::ActiveConnectionOf(u"lo") != HRASCONN{} ? "yes" : "no";
    Shell("ip link set lo up");
    const SeenConnection after = FindConnection(u"lo");
    report["same handle"] = after.handle == before.handle ? "yes" : "no";
    report["sent before"] = std::to_string(before.sent);
    report["sent after"] = std::to_string(after.sent);
  });
  ASSERT_EQ(report.count("entered"), 1u) << "the child could not enter the namespaces";
  EXPECT_EQ(report.at("listed while down"), "no");
  EXPECT_EQ(report.at("same handle"), "yes");
  EXPECT_NE(report.at("sent before"), "0");
  EXPECT_EQ(report.at("sent after"), report.at("sent before"));
}

TEST_F(InterfaceSessions, HangingUpWithoutTheRightFailsQuietly) {
  const Report report = RunInGprsSpace([](int, int, Report& report) {
    host::DeviceConfig config;
    config.source = host::EventSourceKind::Scripted;
    host::Boot(config);
    if (setresuid(65534, 65534, 65534) != 0) return;
    const std::vector<RASCONN> active = harness::ActiveConnections();
    report["count"] = std::to_string(active.size());
    if (active.empty()) return;
    report["hang-up"] = std::to_string(RasHangUp(active[0].hrasconn));
    report["still up"] = InterfaceUp("GPRS") ? "yes" : "no";
    host::PowerOff();
  });
  ASSERT_EQ(report.count("entered"), 1u) << "the child could not enter the namespaces";
  ASSERT_EQ(report.count("count"), 1u) << "the child could not give up root";
  EXPECT_EQ(report.at("count"), "1");
  EXPECT_EQ(report.at("hang-up"), std::to_string(ERROR_ACCESS_DENIED));
  EXPECT_EQ(report.at("still up"), "yes");
}

// Connect while GPRS, the target, is down, in the running program; the
// child reports what the interfaces were after the request, and what
// standard error said, its lines joined by "|".
Report ConnectInTheChild(const harness::VethPair& link, bool plannerNamesGprs) {
  return harness::RunInGprsSpace(link, [plannerNamesGprs](int, int, Report& report) {
    harness::ScriptedDevice device;
    harness::WriteFile(device.RegistryPath(), harness::SettingsWithTargetGprs());
    if (plannerNamesGprs) harness::SetPlannerInternetEntry(u"GPRS");
    using host::scripted::At;
    At(1000, [] {
      PostMessageW(appState.mainWindow, WM_COMMAND, MAKEWPARAM(kCommandToggleConnection, 0), 0);
    });
    At(40000, [&] {
      report["Internet up"] = InterfaceUp("Internet") ? "yes" : "no";
      report["Internet running"] = harness::InterfaceRunning("Internet") ? "yes" : "no";
      report["GPRS up"] = InterfaceUp("GPRS") ? "yes" : "no";
      report["online"] = appState.traffic.online ? "yes" : "no";
      PostMessageW(appState.mainWindow, WM_CLOSE, 0, 0);
    });
    testing::internal::CaptureStderr();
    device.RunProgram();
    std::string said = testing::internal::GetCapturedStderr();
    std::replace(said.begin(), said.end(), '\n', '|');
    report["said"] = said;
  });
}

// Without a planner entry, Connect brings up the interface named Internet,
// whose peer is up, so that it runs at once; the target is not the
// planner's way, so no session starts, and nothing is said.
TEST_F(InterfaceSessions, ConnectWithoutAPlannerEntryBringsUpTheInterfaceNamedInternet) {
  ASSERT_TRUE(Shell(link_.InGprs() + "link set GPRS down"));
  ASSERT_TRUE(Shell(link_.InGprs() + "link add Internet type veth peer name Internet-peer"));
  ASSERT_TRUE(Shell(link_.InGprs() + "link set Internet-peer up"));
  const Report report = ConnectInTheChild(link_, false);
  ASSERT_EQ(report.count("entered"), 1u) << "the child could not enter the namespaces";
  EXPECT_EQ(report.at("Internet up"), "yes");
  EXPECT_EQ(report.at("Internet running"), "yes");
  EXPECT_EQ(report.at("online"), "no");
  EXPECT_EQ(report.at("said"), "");
}

// The planner's GPRS, down, with its peer down too: Connect brings it up,
// it gets no carrier within the request's 30 s, and it goes down again.
TEST_F(InterfaceSessions, AConnectWithoutACarrierTakesTheInterfaceDownAgain) {
  ASSERT_TRUE(Shell(link_.InGprs() + "link set GPRS down"));
  ASSERT_TRUE(Shell(link_.InPeer() + "link set peer down"));
  const Report report = ConnectInTheChild(link_, true);
  ASSERT_EQ(report.count("entered"), 1u) << "the child could not enter the namespaces";
  EXPECT_EQ(report.at("GPRS up"), "no");
  EXPECT_EQ(report.at("online"), "no");
  EXPECT_NE(report.at("said").find(
                "wenlox: cannot connect: GPRS got no carrier within 30 s, and is taken down again"),
            std::string::npos)
      << report.at("said");
}

// Without a planner entry and with no interface named Internet, Connect
// says so at once.
TEST_F(InterfaceSessions, AConnectWithoutAPlannerEntryOrAnInterfaceNamedInternetSaysWhy) {
  ASSERT_TRUE(Shell(link_.InGprs() + "link set GPRS down"));
  const Report report = ConnectInTheChild(link_, false);
  ASSERT_EQ(report.count("entered"), 1u) << "the child could not enter the namespaces";
  EXPECT_EQ(report.at("GPRS up"), "no");
  EXPECT_NE(report.at("said").find("wenlox: cannot connect: no interface is named Internet; with "
                                   "no \"Internet\"=\"<interface>\" under "
                                   "[HKEY_LOCAL_MACHINE\\Comm\\Planner] in "),
            std::string::npos)
      << report.at("said");
}

// Without the right to bring an interface up, the planner's request fails
// at once, and standard error says why and what right it needs.
TEST_F(InterfaceSessions, AConnectWithoutTheRightSaysWhichRightItNeeds) {
  ASSERT_TRUE(Shell(link_.InGprs() + "link add Internet type veth peer name Internet-peer"));
  const Report report = RunInGprsSpace([](int, int, Report& report) {
    host::DeviceConfig config;
    config.source = host::EventSourceKind::Scripted;
    host::Boot(config);
    if (setresuid(65534, 65534, 65534) != 0) return;
    PLANNER_CONNECTION_INFO request{};
    request.size = sizeof(request);
    request.parameterMask = PLANNER_PARAM_DESTINATION_NETWORK;
    request.priority = PLANNER_PRIORITY_USER_INTERACTIVE;
    request.destinationNetwork = PLANNER_NETWORK_INTERNET;
    HANDLE connection{};
    DWORD status = 0;
    testing::internal::CaptureStderr();
    const HRESULT result = PlannerEstablishSync(&request, &connection, 30000, &status);
    std::string said = testing::internal::GetCapturedStderr();
    std::replace(said.begin(), said.end(), '\n', '|');
    report["result"] = result == S_OK ? "S_OK" : "failed";
    report["status"] = std::to_string(status);
    report["said"] = said;
    report["Internet up"] = InterfaceUp("Internet") ? "yes" : "no";
    host::PowerOff();
  });
  ASSERT_EQ(report.count("entered"), 1u) << "the child could not enter the namespaces";
  ASSERT_EQ(report.count("result"), 1u) << "the child could not give up root";
  EXPECT_EQ(report.at("result"), "failed");
  EXPECT_EQ(report.at("status"), std::to_string(PLANNER_STATUS_CONNECTION_FAILED));
  EXPECT_EQ(report.at("Internet up"), "no");
  EXPECT_NE(report.at("said").find("wenlox: cannot connect: cannot bring up Internet: Operation "
                                   "not permitted (it needs root or CAP_NET_ADMIN); "),
            std::string::npos)
      << report.at("said");
}

}  // namespace
