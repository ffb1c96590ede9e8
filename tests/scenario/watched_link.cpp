// What a running copy tells another one of its session (wenlox --status
// asks for it): the connection that the dial-up calls saw the program watch
// follows the program's own session through its polls.
#include "host/dialup/watched_link.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "host/dialup/script.h"
#include "host/events/scripted.h"
#include "platform/windows.h"
#include "tests/support/program_harness.h"

namespace {

namespace dialup = host::dialup_script;
using host::dialup::CurrentWatchedLink;
using host::dialup::WatchedLink;

constexpr char kTargetGprs[] =
    "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\n\"connection\"=\"GPRS\"\n";

// The program's session and the watched link at one moment.
struct Moment {
  bool online = false;
  DWORD sessionSent = 0;
  std::optional<WatchedLink> link;
};

Moment Now() {
  return Moment{appState.traffic.online, appState.traffic.sessionSent, CurrentWatchedLink()};
}

TEST(WatchedLink, FollowsTheProgramsSession) {
  harness::ScriptedDevice device;
  harness::WriteFile(device.RegistryPath(), kTargetGprs);
  dialup::UseScriptedDialup();
  dialup::Connect(u"Other", RASCS_Connected, 7, 7);
  const HRASCONN link = dialup::Connect(u"GPRS", RASCS_OpenPort);
  std::vector<Moment> moments;
  auto at = [&](std::int64_t timeMs) {
    host::scripted::At(timeMs, [&] { moments.push_back(Now()); });
  };
  at(1000);  // the target is being set up
  host::scripted::At(5000, [&] {
    dialup::SetState(link, RASCS_Connected);
    dialup::SetCounts(link, 3000, 5000);
  });
  at(11000);  // the poll at 10 s started the session
  host::scripted::At(15000, [&] { dialup::SetCounts(link, 4096, 8192); });
  at(21000);  // the next one took the link's counts
  host::scripted::At(25000, [&] { dialup::Drop(link); });
  at(31000);  // and the one after it ended the session
  host::scripted::At(32000, [] { PostMessageW(appState.mainWindow, WM_CLOSE, 0, 0); });
  ASSERT_EQ(device.RunProgram(), 0);

  ASSERT_EQ(moments.size(), 4u);
  ASSERT_TRUE(moments[0].link);
  EXPECT_EQ(moments[0].link->entry, u"GPRS");
  EXPECT_FALSE(moments[0].link->connected);
  EXPECT_FALSE(moments[0].link->online);
  EXPECT_FALSE(moments[0].online);

  ASSERT_TRUE(moments[1].link);
  EXPECT_TRUE(moments[1].online);
  EXPECT_TRUE(moments[1].link->online);
  EXPECT_EQ(moments[1].link->sent, 3000u) << "as the poll read them";

  ASSERT_TRUE(moments[2].link);
  EXPECT_TRUE(moments[2].link->online);
  EXPECT_EQ(moments[2].link->sent, moments[2].sessionSent);
  EXPECT_EQ(moments[2].link->received, 8192u);

  EXPECT_FALSE(moments[3].online);
  EXPECT_EQ(moments[3].link, std::nullopt);
}

TEST(WatchedLink, TravelsAsTextAndBack) {
  const std::optional<WatchedLink> links[] = {
      std::nullopt,
      WatchedLink{u"GPRS Интернет", true, true, 4294967295u, 12},
      WatchedLink{u"", false, false, 0, 0},
  };
  for (const std::optional<WatchedLink>& link : links) {
    std::optional<WatchedLink> decoded = WatchedLink{u"stale", true, true, 1, 1};
    ASSERT_TRUE(host::dialup::DecodeWatchedLink(host::dialup::EncodeWatchedLink(link), &decoded));
    EXPECT_EQ(decoded.has_value(), link.has_value());
    if (!link || !decoded) continue;
    EXPECT_EQ(decoded->entry, link->entry);
    EXPECT_EQ(decoded->connected, link->connected);
    EXPECT_EQ(decoded->online, link->online);
    EXPECT_EQ(decoded->sent, link->sent);
    EXPECT_EQ(decoded->received, link->received);
  }
  std::optional<WatchedLink> untouched;
  for (const char* broken :
       {"", "entry 0047\n", "entry zz\nconnected 1\nonline 1\nsent 1\nreceived 1\n",
        "entry 0047\nconnected 2\nonline 1\nsent 1\nreceived 1\n",
        "entry 0047\nconnected 1\nonline 1\nsent 4294967296\nreceived 1\n"}) {
    EXPECT_FALSE(host::dialup::DecodeWatchedLink(broken, &untouched)) << broken;
  }
}

}  // namespace
