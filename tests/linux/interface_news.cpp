// The Linux interfaces followed by the kernel's news: what changes between
// two looks of the dial-up calls shows at the second, the news wakes the
// device's wait, news that the kernel dropped is made good, an interface
// gone before its news is told is no connection, and news from anyone but
// the kernel is not believed. A veth pair whose end GPRS is in the test's
// own network namespace; the calls run in a forked child inside it.
#include <dirent.h>
#include <gtest/gtest.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/host.h"
#include "host/system/event_source.h"
#include "platform/ras.h"
#include "tests/support/active_connections.h"
#include "tests/support/case_names.h"
#include "tests/support/scripted_host.h"
#include "tests/support/veth_pair.h"

namespace {

using harness::ActiveNames;
using harness::EntryNames;
using harness::Report;
using harness::Shell;

// The kernel's IFF_LOWER_UP: the interface's carrier is there.
constexpr unsigned kCarrierUp = 1u << 16;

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
    harness::BootScripted();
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
    harness::BootScripted();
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

// Whether the socket is one of route netlink that hears the kernel's link
// news.
bool HearsLinkNews(int descriptor) {
  int domain = 0;
  int protocol = 0;
  socklen_t size = sizeof(int);
  if (getsockopt(descriptor, SOL_SOCKET, SO_DOMAIN, &domain, &size) != 0 || domain != AF_NETLINK) {
    return false;
  }
  size = sizeof(int);
  if (getsockopt(descriptor, SOL_SOCKET, SO_PROTOCOL, &protocol, &size) != 0 ||
      protocol != NETLINK_ROUTE) {
    return false;
  }
  // The kernel says how many bytes all its groups take, more than one word.
  std::uint32_t groups[8] = {};
  size = sizeof(groups);
  return getsockopt(descriptor, SOL_NETLINK, NETLINK_LIST_MEMBERSHIPS, groups, &size) == 0 &&
         (groups[0] & (1u << (RTNLGRP_LINK - 1))) != 0;
}

// Every socket of this process that hears the kernel's link news leaves
// its group: what changes from now on is not told to the host, as if the
// news came late. Answers how many sockets stopped hearing.
int StopHearingLinkNews() {
  DIR* descriptors = opendir("/proc/self/fd");
  if (descriptors == nullptr) return 0;
  int stopped = 0;
  const int group = RTNLGRP_LINK;
  while (const dirent* entry = readdir(descriptors)) {
    const int descriptor = std::atoi(entry->d_name);
    if (descriptor == dirfd(descriptors) || !HearsLinkNews(descriptor)) continue;
    if (setsockopt(descriptor, SOL_NETLINK, NETLINK_DROP_MEMBERSHIP, &group, sizeof group) == 0) {
      ++stopped;
    }
  }
  closedir(descriptors);
  return stopped;
}

DWORD ReadStatistics(HRASCONN connection) {
  RAS_STATS statistics{};
  statistics.dwSize = sizeof(statistics);
  return RasGetLinkStatistics(connection, 0, &statistics);
}

DWORD HangUp(HRASCONN connection) { return RasHangUp(connection); }

struct CallCase {
  const char* name;
  DWORD (*call)(HRASCONN connection);
  friend void PrintTo(const CallCase& row, std::ostream* out) { *out << row.name; }
};

class InterfaceGoneBeforeItsNews : public testing::TestWithParam<CallCase> {
 protected:
  void SetUp() override {
    if (!link_.problem().empty()) GTEST_SKIP() << link_.problem();
  }

  harness::VethPair link_;
};

// GPRS is deleted after the last news that the host took and before a call
// that asks the kernel about it, which finds it gone: the call answers as
// for any connection that is no longer there.
TEST_P(InterfaceGoneBeforeItsNews, ACallOnItAnswersInvalidHandle) {
  const CallCase& row = GetParam();
  const Report report = RunInGprsSpace(link_, [&](int, int, Report& report) {
    harness::BootScripted();
    const HRASCONN gprs = harness::ActiveConnectionOf(u"GPRS");
    report["listed"] = gprs != HRASCONN{} ? "yes" : "no";
    report["stopped hearing"] = std::to_string(StopHearingLinkNews());
    report["deleted"] = Shell("ip link del GPRS") ? "yes" : "no";
    report["answer"] = std::to_string(row.call(gprs));
    host::PowerOff();
  });
  ASSERT_EQ(report.count("entered"), 1u) << "the child could not enter the namespaces";
  ASSERT_EQ(report.at("listed"), "yes");
  ASSERT_NE(report.at("stopped hearing"), "0") << "the host's news socket was not found";
  ASSERT_EQ(report.at("deleted"), "yes");
  EXPECT_EQ(report.at("answer"), std::to_string(ERROR_INVALID_HANDLE));
}

INSTANTIATE_TEST_SUITE_P(Calls, InterfaceGoneBeforeItsNews,
                         testing::Values(CallCase{"the link statistics", ReadStatistics},
                                         CallCase{"hanging up", HangUp}),
                         tests::RowName{});

// Link news as the kernel words it, sent by this process to the group of
// link news, which root may do: an interface of this index and name, with
// these flags, or gone.
bool SendLinkNews(bool gone, int index, const char* name, unsigned flags) {
  struct {
    nlmsghdr header;
    ifinfomsg info;
    rtattr nameHeader;
    char name[IF_NAMESIZE];
  } news{};
  news.header.nlmsg_len = sizeof(news);
  news.header.nlmsg_type = gone ? RTM_DELLINK : RTM_NEWLINK;
  news.info.ifi_family = AF_UNSPEC;
  news.info.ifi_index = index;
  news.info.ifi_flags = flags;
  news.nameHeader.rta_type = IFLA_IFNAME;
  news.nameHeader.rta_len = RTA_LENGTH(sizeof(news.name));
  std::strncpy(news.name, name, sizeof(news.name) - 1);
  const int sender = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
  sockaddr_nl own{};
  own.nl_family = AF_NETLINK;
  socklen_t size = sizeof(own);
  // Sent to the group and to the sender itself, not to the kernel, which
  // would take a request from it.
  bool sent = bind(sender, reinterpret_cast<const sockaddr*>(&own), sizeof(own)) == 0 &&
              getsockname(sender, reinterpret_cast<sockaddr*>(&own), &size) == 0;
  sockaddr_nl group{};
  group.nl_family = AF_NETLINK;
  group.nl_pid = own.nl_pid;
  group.nl_groups = 1u << (RTNLGRP_LINK - 1);
  sent = sent && sendto(sender, &news, sizeof(news), 0, reinterpret_cast<const sockaddr*>(&group),
                        sizeof(group)) == static_cast<ssize_t>(sizeof(news));
  close(sender);
  return sent;
}

// Only the kernel tells of interfaces: news from another sender, that GPRS
// is gone and that an interface FAKE is up, reaches the host and changes
// nothing of what it lists.
TEST(InterfaceNewsOfAnotherSender, IsIgnored) {
  harness::VethPair link;
  if (!link.problem().empty()) GTEST_SKIP() << link.problem();
  const Report report = RunInGprsSpace(link, [&](int, int, Report& report) {
    harness::BootScripted();
    report["before"] = EntryNames() + " " + ActiveNames();
    const int gprs = static_cast<int>(if_nametoindex("GPRS"));
    report["sent"] =
        SendLinkNews(true, gprs, "GPRS", 0) &&
                SendLinkNews(false, gprs + 100, "FAKE", IFF_UP | IFF_RUNNING | kCarrierUp)
            ? "yes"
            : "no";
    report["woken"] = host::PollWatchedDescriptors(0) ? "yes" : "no";
    report["after"] = EntryNames() + " " + ActiveNames();
    host::PowerOff();
  });
  ASSERT_EQ(report.count("entered"), 1u) << "the child could not enter the namespaces";
  ASSERT_EQ(report.at("sent"), "yes");
  EXPECT_EQ(report.at("before"), "lo;GPRS; GPRS;");
  EXPECT_EQ(report.at("woken"), "yes") << "the news did not reach the host";
  EXPECT_EQ(report.at("after"), report.at("before"));
}

}  // namespace
