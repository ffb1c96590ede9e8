// Connect and Disconnect from the display's commands, in the running
// program: connecting asks the connection planner and holds the thread
// while it works; disconnecting hangs up the target's connections, and the
// next poll ends the session.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/commands.h"
#include "host/dialup/script.h"
#include "host/events/scripted.h"
#include "host/shell/shell_records.h"
#include "platform/windows.h"
#include "tests/support/active_connections.h"
#include "tests/support/case_names.h"
#include "tests/support/planner_setting.h"
#include "tests/support/program_harness.h"
#include "tests/support/target_setting.h"

namespace {

using harness::CloseProgramAt;
namespace script = host::dialup_script;
using harness::ScriptedDevice;

void CommandAt(std::int64_t timeMs, UINT command) {
  host::scripted::At(timeMs, [command] {
    PostMessageW(appState.mainWindow, WM_COMMAND, MAKEWPARAM(command, 0), 0);
  });
}

class ConnectAndDisconnect : public testing::Test {
 protected:
  ConnectAndDisconnect() {
    harness::WriteFile(device_.RegistryPath(), harness::SettingsWithTargetGprs());
    script::UseScriptedDialup();
  }
  ScriptedDevice device_;
};

// The planner takes 25 s to bring GPRS up. The ticks due at 10 s and 20 s
// wait behind it and come as one when the thread is free again, and that
// tick's poll starts the session.
TEST_F(ConnectAndDisconnect, ConnectWhileOfflineAsksThePlannerAndHoldsTheTicks) {
  harness::SetPlannerInternetEntry(u"GPRS");
  script::AddEntry(u"GPRS");
  script::ScriptEstablish({.delayMs = 25000, .comesUp = true});
  CommandAt(1000, kCommandToggleConnection);
  int ticksDuringConnect = -1;
  bool onlineDuringConnect = true;
  host::scripted::At(15000, [&] {
    ticksDuringConnect = appState.tickCount;
    onlineDuringConnect = appState.traffic.online;
  });
  int ticksAfter = -1;
  bool onlineAfter = false;
  HANDLE request{};
  host::scripted::At(27000, [&] {
    ticksAfter = appState.tickCount;
    onlineAfter = appState.traffic.online;
    request = appState.traffic.plannerConnection;
  });
  CloseProgramAt(28000);
  EXPECT_EQ(device_.RunProgram(), 0);

  EXPECT_EQ(script::EstablishCalls(), 1);
  EXPECT_EQ(ticksDuringConnect, 0);
  EXPECT_FALSE(onlineDuringConnect);
  EXPECT_EQ(ticksAfter, 1) << "one tick for the two that fell due during the connect";
  EXPECT_TRUE(onlineAfter);
  EXPECT_NE(request, HANDLE{});
}

// Without a planner entry the planner brings up the entry named Internet;
// with none of that name, Connect ends at once (the tick of 10 s comes in
// time), and standard error says why and where the entry goes.
TEST_F(ConnectAndDisconnect, AConnectWithNoPlannerEntrySaysWhyAtOnce) {
  script::AddEntry(u"GPRS");
  CommandAt(1000, kCommandToggleConnection);
  int ticksAt = -1;
  host::scripted::At(10500, [&] { ticksAt = appState.tickCount; });
  CloseProgramAt(11000);
  testing::internal::CaptureStderr();
  EXPECT_EQ(device_.RunProgram(), 0);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(script::EstablishCalls(), 1);
  EXPECT_EQ(ticksAt, 1);
  EXPECT_EQ(said,
            "wenlox: cannot connect: the phonebook has no entry Internet; with no "
            "\"Internet\"=\"<interface>\" under [HKEY_LOCAL_MACHINE\\Comm\\Planner] in " +
                device_.RegistryPath() + ", the planner brings up the interface named Internet\n");
}

// GPRS, brought up by Connect at 1 s, never gets its carrier: the thread is
// held for the 30 s of the request, then GPRS is down again and standard
// error says so; the program stays offline.
TEST_F(ConnectAndDisconnect, AConnectThatTimesOutTakesTheLinkDownAgainAndSaysSo) {
  harness::SetPlannerInternetEntry(u"GPRS");
  script::AddEntry(u"GPRS");
  script::ScriptEstablish({.delayMs = 0, .comesUp = false});
  CommandAt(1000, kCommandToggleConnection);
  int ticksDuring = -1;
  bool activeDuring = false;
  host::scripted::At(20000, [&] {
    ticksDuring = appState.tickCount;
    activeDuring = harness::ActiveConnectionOf(u"GPRS") != HRASCONN{};
  });
  bool activeAfter = true;
  bool onlineAfter = true;
  host::scripted::At(42000, [&] {
    activeAfter = harness::ActiveConnectionOf(u"GPRS") != HRASCONN{};
    onlineAfter = appState.traffic.online;
  });
  CloseProgramAt(43000);
  testing::internal::CaptureStderr();
  EXPECT_EQ(device_.RunProgram(), 0);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(ticksDuring, 0) << "the request holds the thread";
  EXPECT_TRUE(activeDuring) << "up without a carrier while the planner waits";
  EXPECT_FALSE(activeAfter);
  EXPECT_FALSE(onlineAfter);
  EXPECT_NE(said.find("wenlox: cannot connect: GPRS got no carrier within 30 s, and is taken "
                      "down again"),
            std::string::npos)
      << said;
}

TEST_F(ConnectAndDisconnect, TheBubbleButtonClosesTheBubbleAndConnectsToo) {
  harness::SetPlannerInternetEntry(u"GPRS");
  script::AddEntry(u"GPRS");
  std::size_t removalsBefore = 0;
  std::vector<host::NotificationRemoval> removals;
  host::scripted::At(999, [&] { removalsBefore = host::NotificationRemovals().size(); });
  CommandAt(1000, kCommandBubbleConnect);
  host::scripted::At(1001, [&] { removals = host::NotificationRemovals(); });
  CloseProgramAt(2000);
  EXPECT_EQ(device_.RunProgram(), 0);

  ASSERT_EQ(removals.size(), removalsBefore + 1);
  EXPECT_EQ(removals.back().id, 8088u);
  EXPECT_FALSE(removals.back().wasShown);
  EXPECT_EQ(script::EstablishCalls(), 1);
}

// The planner reaches the Internet through Office, not the target: Office
// comes up, no session starts, and each Connect is a new request that ends
// the one before.
TEST_F(ConnectAndDisconnect, ConnectThroughAnotherEntryStartsNoSession) {
  harness::SetPlannerInternetEntry(u"Office");
  script::AddEntry(u"GPRS");
  script::AddEntry(u"Office");
  CommandAt(1000, kCommandToggleConnection);
  bool onlineAfterTick = true;
  host::scripted::At(11000, [&] { onlineAfterTick = appState.traffic.online; });
  CommandAt(12000, kCommandToggleConnection);
  CloseProgramAt(13000);
  EXPECT_EQ(device_.RunProgram(), 0);

  EXPECT_FALSE(onlineAfterTick);
  EXPECT_EQ(script::EstablishCalls(), 2);
  EXPECT_EQ(script::ReleaseCalls(), 2) << "the first by the second Connect, the second at exit";
  EXPECT_EQ(script::OpenPlannerRequests(), 0);
}

// Each request that Connect makes ends exactly once: when the planner could
// not bring its connection up in time, when the session it led to ends, or
// at the latest when the program exits. Connect comes at 1 s; the first
// counts are taken at 32 s, when even a timed-out establish has returned;
// GPRS, when it is up, drops at 35 s; the program exits at 50 s.
struct PlannerCase {
  const char* name;
  const char16_t* internetEntry;  // the planner's way to the Internet; none: no way
  bool comesUp;
  int releasesAfterConnect, openAfterConnect;
  int releasesAtEnd;
  friend void PrintTo(const PlannerCase& row, std::ostream* out) { *out << row.name; }
};

class PlannerRequests : public ConnectAndDisconnect,
                        public testing::WithParamInterface<PlannerCase> {};

TEST_P(PlannerRequests, AreReleasedExactlyOnce) {
  const PlannerCase& row = GetParam();
  if (row.internetEntry) harness::SetPlannerInternetEntry(row.internetEntry);
  script::AddEntry(u"GPRS");
  script::AddEntry(u"Office");
  script::ScriptEstablish({.delayMs = 0, .comesUp = row.comesUp});
  CommandAt(1000, kCommandToggleConnection);
  int releasesAfterConnect = -1;
  int openAfterConnect = -1;
  host::scripted::At(32000, [&] {
    releasesAfterConnect = script::ReleaseCalls();
    openAfterConnect = script::OpenPlannerRequests();
  });
  host::scripted::At(35000, [] { script::Drop(harness::ActiveConnectionOf(u"GPRS")); });
  CloseProgramAt(50000);
  EXPECT_EQ(device_.RunProgram(), 0);

  EXPECT_EQ(script::EstablishCalls(), 1);
  EXPECT_EQ(releasesAfterConnect, row.releasesAfterConnect);
  EXPECT_EQ(openAfterConnect, row.openAfterConnect);
  EXPECT_EQ(script::ReleaseCalls(), row.releasesAtEnd);
  EXPECT_EQ(script::OpenPlannerRequests(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, PlannerRequests,
    testing::Values(PlannerCase{"timed out", u"GPRS", false, 1, 0, 1},
                    PlannerCase{"no way to the Internet", nullptr, true, 0, 0, 0},
                    PlannerCase{"through another entry", u"Office", true, 0, 1, 1},
                    PlannerCase{"the session it led to ends", u"GPRS", true, 0, 1, 1}),
    tests::RowName{});

struct DisconnectCase {
  const char* name;
  std::vector<std::u16string> active;  // connected, in this order; the first is the session's
  bool firstGoneBefore;                // the session's link drops before the command
  const char16_t* targetAtDisconnect;  // the target as the dialog may have changed it
  std::vector<int> hungUp;             // indexes into `active`
  friend void PrintTo(const DisconnectCase& row, std::ostream* out) { *out << row.name; }
};

class Disconnect : public ConnectAndDisconnect,
                   public testing::WithParamInterface<DisconnectCase> {};

// The session of GPRS runs from the first poll; Disconnect comes at 1 s and
// the next poll at 10 s.
TEST_P(Disconnect, HangsUpExactlyTheEntriesNamedAsTheTarget) {
  const DisconnectCase& row = GetParam();
  std::vector<HRASCONN> links;
  for (const std::u16string& name : row.active) links.push_back(script::Connect(name));
  host::scripted::At(500, [&] {
    if (row.firstGoneBefore) script::Drop(links.front());
    harness::SetTarget(row.targetAtDisconnect);
  });
  CommandAt(1000, kCommandToggleConnection);
  bool onlineUntilThePoll = false;
  bool onlineAfterThePoll = true;
  host::scripted::At(9000, [&] { onlineUntilThePoll = appState.traffic.online; });
  host::scripted::At(11000, [&] { onlineAfterThePoll = appState.traffic.online; });
  CloseProgramAt(12000);
  EXPECT_EQ(device_.RunProgram(), 0);

  std::vector<HRASCONN> expected;
  for (int index : row.hungUp) expected.push_back(links[static_cast<std::size_t>(index)]);
  EXPECT_EQ(script::HungUp(), expected);
  EXPECT_EQ(script::EstablishCalls(), 0);
  EXPECT_TRUE(onlineUntilThePoll) << "the command itself leaves the session alone";
  EXPECT_FALSE(onlineAfterThePoll);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, Disconnect,
    testing::Values(
        DisconnectCase{
            "exact names", {u"GPRS", u"gprs", u"GPRS Internet", u"GPRS"}, false, u"GPRS", {0, 3}},
        DisconnectCase{"target changed", {u"GPRS", u"Office", u"office"}, false, u"Office", {1}},
        DisconnectCase{"target already gone", {u"GPRS", u"Office"}, true, u"GPRS", {}}),
    tests::RowName{});

}  // namespace
