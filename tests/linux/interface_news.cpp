// The Linux interfaces followed by the kernel's news: what changes between
// two looks of the dial-up calls shows at the second, the news wakes the
// device's wait, and news that the kernel dropped is made good. A veth pair
// whose end GPRS is in the test's own network namespace; the calls run in a
// forked child inside it.
#include <gtest/gtest.h>
#include <net/if.h>

#include <string>

#include "host/host.h"
#include "host/system/event_source.h"
#include "tests/support/active_connections.h"
#include "tests/support/case_names.h"
#include "tests/support/veth_pair.h"

namespace {

using harness::ActiveNames;
using harness::EntryNames;
using harness::Report;
using harness::Shell;

void BootScripted() { host::Boot(host::DeviceConfig{.source = host::EventSourceKind::Scripted}); }

// The interfaces of the calling thread's namespace in the kernel's order,
// each followed by ';', read without the host.
std::string KernelNames() {
  std::string names;
  struct if_nameindex* all = if_nameindex();
  for (const struct if_nameindex* each = all; each != nullptr && each->if_index != 0; ++each) {
    names += std::string(each->if_name) + ';';
  }
  if_freenameindex(all);
  return names;
}

struct ChangeCase {
  const char* name;
  const char* commands;  // for the shell, in the GPRS namespace; "%peer%" names the other one
  const char* entries;
  const char* active;
  friend void PrintTo(const ChangeCase& row, std::ostream* out) { *out << row.name; }
};

class InterfaceNews : public testing::TestWithParam<ChangeCase> {
 protected:
  void SetUp() override {
    if (!link_.problem().empty()) GTEST_SKIP() << link_.problem();
  }

  std::string WithPeerSpace(std::string commands) const {
    for (auto at = commands.find("%peer%"); at != std::string::npos; at = commands.find("%peer%")) {
      commands.replace(at, 6, link_.peerSpace());
    }
    return commands;
  }

  harness::VethPair link_;
};

// The first look reads every interface; the change comes after it.
TEST_P(InterfaceNews, AChangeAfterTheFirstLookShowsAtTheNext) {
  const ChangeCase& row = GetParam();
  const std::string commands = WithPeerSpace(row.commands);
  const Report report = RunInGprsSpace(link_, [&](int, int, Report& report) {
    BootScripted();
    report["before"] = ActiveNames();
    report["changed"] = Shell(commands) ? "yes" : "no";
    report["woken"] = host::PollWatchedDescriptors(0) ? "yes" : "no";
    report["entries"] = EntryNames();
    report["active"] = ActiveNames();
    host::PowerOff();
  });
  ASSERT_EQ(report.count("entered"), 1u) << "the child could not enter the namespaces";
  ASSERT_EQ(report.at("changed"), "yes") << commands;
  EXPECT_EQ(report.at("before"), "GPRS;");
  EXPECT_EQ(report.at("woken"), "yes") << "the news wakes the wait of the device";
  EXPECT_EQ(report.at("entries"), row.entries);
  EXPECT_EQ(report.at("active"), row.active);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, InterfaceNews,
    testing::Values(
        ChangeCase{"an interface made", "ip link add WLAN type veth peer name wlan netns %peer%",
                   "lo;GPRS;WLAN;", "GPRS;"},
        ChangeCase{"an interface made and brought up",
                   "ip link add WLAN type veth peer name wlan netns %peer% && ip link set WLAN up",
                   "lo;GPRS;WLAN;", "GPRS;WLAN;"},
        ChangeCase{"the target taken down", "ip link set GPRS down", "lo;GPRS;", ""},
        ChangeCase{"the target renamed",
                   "ip link set GPRS down && ip link set GPRS name WWAN && ip link set WWAN up",
                   "lo;WWAN;", "WWAN;"},
        ChangeCase{"the target removed", "ip link del GPRS", "lo;", ""}),
    tests::RowName{});

// Six hundred interfaces made between two looks: far more news than the
// kernel keeps for a socket that is not read, so it drops some. The second
// look reads every interface anew, and news is followed again after it.
TEST(InterfaceNewsLost, AllThatChangedIsSeenAndNewsIsFollowedAgain) {
  harness::VethPair link;
  if (!link.problem().empty()) GTEST_SKIP() << link.problem();
  const Report report = RunInGprsSpace(link, [&](int, int, Report& report) {
    BootScripted();
    report["before"] = EntryNames();
    std::string commands;
    for (int pair = 0; pair < 300; ++pair) {
      commands += "link add a" + std::to_string(pair) + " type veth peer name b" +
                  std::to_string(pair) + "\n";
    }
    report["made"] = Shell("printf '" + commands + "' | ip -batch -") ? "yes" : "no";
    report["kernel after making"] = KernelNames();
    report["after making"] = EntryNames();
    Shell("ip link del a0");
    report["kernel after removing"] = KernelNames();
    report["after removing"] = EntryNames();
    host::PowerOff();
  });
  ASSERT_EQ(report.count("entered"), 1u) << "the child could not enter the namespaces";
  ASSERT_EQ(report.at("made"), "yes");
  EXPECT_EQ(report.at("before"), "lo;GPRS;");
  EXPECT_EQ(report.at("after making"), report.at("kernel after making"));
  EXPECT_NE(report.at("after removing"), report.at("after making"));
  EXPECT_EQ(report.at("after removing"), report.at("kernel after removing"));
}

}  // namespace
