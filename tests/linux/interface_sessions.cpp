// The Linux interfaces as dial-up connections, with real traffic: a veth
// pair whose end in the test's own network namespace is named GPRS, the
// other end in a second namespace. The program runs in a forked child that
// has entered the GPRS namespace; it reports what it saw through a pipe, and
// the namespaces go away whatever the child did.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "app/app_state.h"
#include "app/commands.h"
#include "host/events/scripted.h"
#include "platform/ras.h"
#include "platform/windows.h"
#include "tests/support/program_harness.h"
#include "tests/support/veth_pair.h"

namespace {

using Report = std::map<std::string, std::string>;
using harness::InterfaceUp;
using harness::KernelCounts;
using harness::kFrameOverhead;
using harness::kGprsAddress;
using harness::kPeerAddress;
using harness::SendDatagrams;
using harness::Shell;

constexpr char kTargetGprs[] =
    "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\n"
    "\"connection\"=hex:47,00,50,00,52,00,53,00,00,00\n";

std::string ActiveNames() {
  RASCONN list[20] = {};
  list[0].dwSize = sizeof(RASCONN);
  DWORD byteSize = sizeof(list);
  DWORD count = 0;
  if (RasEnumConnections(list, &byteSize, &count) != ERROR_SUCCESS) return "failed";
  std::string names;
  for (DWORD index = 0; index < count; ++index) {
    for (const char16_t* unit = list[index].szEntryName; *unit; ++unit)
      names += static_cast<char>(*unit);
    names += ';';
  }
  return names;
}

std::string EntryNames() {
  RASENTRYNAME entries[20] = {};
  entries[0].dwSize = sizeof(RASENTRYNAME);
  DWORD byteSize = sizeof(entries);
  DWORD count = 0;
  if (RasEnumEntries(nullptr, nullptr, entries, &byteSize, &count) != ERROR_SUCCESS)
    return "failed";
  std::string names;
  for (DWORD index = 0; index < count; ++index) {
    for (const char16_t* unit = entries[index].szEntryName; *unit; ++unit)
      names += static_cast<char>(*unit);
    names += ';';
  }
  return names;
}

class InterfaceSessions : public testing::Test {
 protected:
  void SetUp() override {
    if (!link_.problem().empty()) GTEST_SKIP() << link_.problem();
  }

  // Runs `body` in a child inside the GPRS namespace, with sockets of both
  // ends ready, and answers what it reported.
  Report RunInGprsSpace(const std::function<void(int gprsSocket, int peerSocket, Report&)>& body) {
    int channel[2];
    if (pipe(channel) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
      close(channel[0]);
      Report report;
      const int peerSocket = link_.PeerSocket();
      const int gprsSocket = link_.GprsSocket();
      if (harness::EnterNamespace(link_.gprsSpace())) {
        body(gprsSocket, peerSocket, report);
        report["entered"] = "yes";
      }
      std::ostringstream text;
      for (const auto& [key, value] : report) text << key << '=' << value << '\n';
      const std::string written = text.str();
      (void)!write(channel[1], written.data(), written.size());
      _exit(0);
    }
    close(channel[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof(buffer))) > 0;)
      text.append(buffer, static_cast<std::size_t>(got));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    Report report;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      const auto equals = line.find('=');
      if (equals != std::string::npos) report[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return report;
  }

  harness::VethPair link_;
};

// Two sessions of GPRS in the running program. The first carries 300
// datagrams of 1000 bytes out and 100 of 500 in and ends when the link is
// taken down; the second, after the link is up again, carries 50 of 1000
// out and ends when Disconnect hangs it up.
TEST_F(InterfaceSessions, TheCountersMatchTheKernelsByteCounts) {
  const Report report = RunInGprsSpace([&](int gprsSocket, int peerSocket, Report& report) {
    harness::ScriptedDevice device;
    harness::WriteFile(device.RegistryPath(), kTargetGprs);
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
  EXPECT_EQ(report.at("file after first"), first + " " + first + " " + first + " 8627");

  EXPECT_EQ(report.at("online again"), "yes");
  EXPECT_EQ(report.at("up after disconnect"), "no");
  EXPECT_EQ(report.at("online after disconnect"), "no");
  // The second session counts from its own start, though the kernel's counts run on.
  const unsigned secondSent = 50 * (1000 + kFrameOverhead);
  const std::string both = firstIn + " " + std::to_string((firstSent >> 10) + (secondSent >> 10));
  EXPECT_EQ(report.at("file after second"), both + " " + both + " " + both + " 8627");
}

TEST_F(InterfaceSessions, HangingUpWithoutTheRightFailsQuietly) {
  const Report report = RunInGprsSpace([](int, int, Report& report) {
    host::DeviceConfig config;
    config.source = host::EventSourceKind::Scripted;
    host::Boot(config);
    if (setresuid(65534, 65534, 65534) != 0) return;
    RASCONN list[20] = {};
    list[0].dwSize = sizeof(RASCONN);
    DWORD byteSize = sizeof(list);
    DWORD count = 0;
    RasEnumConnections(list, &byteSize, &count);
    report["count"] = std::to_string(count);
    report["hang-up"] = std::to_string(RasHangUp(list[0].hrasconn));
    report["still up"] = InterfaceUp("GPRS") ? "yes" : "no";
    host::PowerOff();
  });
  ASSERT_EQ(report.count("entered"), 1u) << "the child could not enter the namespaces";
  ASSERT_EQ(report.count("count"), 1u) << "the child could not give up root";
  EXPECT_EQ(report.at("count"), "1");
  EXPECT_EQ(report.at("hang-up"), std::to_string(ERROR_ACCESS_DENIED));
  EXPECT_EQ(report.at("still up"), "yes");
}

}  // namespace
