// More active connections than the first list of 20 holds, on the scripted
// device: the poll and the disconnect ask again with the list that they
// need, also when more come up between the calls; the larger list is made
// once and kept, so later polls and disconnects allocate nothing; and it is
// freed when the program ends or its state is put back.
//
// A stand-in display window of the test's own takes the poll's show, hide
// and repaint requests, except where the whole program runs.
#include <gtest/gtest.h>

#include <vector>

#include "app/app_state.h"
#include "connection/connect.h"
#include "host/dialup/script.h"
#include "host/windowing/paint_state.h"
#include "platform/windows.h"
#include "tests/support/active_connections.h"
#include "tests/support/heap_allocations.h"
#include "tests/support/program_harness.h"
#include "tests/support/stand_in_display.h"
#include "tests/support/target_setting.h"
#include "traffic/connection_poll.h"

namespace {

namespace script = host::dialup_script;

class ManyConnections : public testing::Test {
 protected:
  ManyConnections() {
    script::UseScriptedDialup();
    harness::SetTarget(u"GPRS");
    display_ = harness::MakeStandInDisplay(device_.instance());
  }

  // Answers whether the poll had the display repainted, which a poll whose
  // enumeration failed does not.
  bool Poll() {
    host::ValidateWindow(display_);
    PollConnection(display_);
    RECT update{};
    return host::WindowUpdateRect(display_, &update);
  }

  harness::ScriptedDevice device_;
  HWND display_{};
};

// The first call answers that 25 need more than 20 entries; before the
// second, 30 more come up, so that the 25 asked for do not hold them either.
TEST_F(ManyConnections, ConnectionsThatComeUpBetweenTheCallsAreAskedForAgain) {
  harness::ConnectOthers(24);
  script::Connect(u"GPRS");
  int calls = 0;
  script::BeforeEachEnumeration([&calls] {
    if (++calls == 2) harness::ConnectOthers(30);
  });
  EXPECT_TRUE(Poll());
  EXPECT_TRUE(appState.traffic.online);
  EXPECT_GT(calls, 2);
}

// Connections that come up faster than the poll asks again: it gives up
// after a few calls and changes nothing, and the next poll tries anew.
TEST_F(ManyConnections, ANumberThatGrowsAtEveryCallIsGivenUpUntilTheNextPoll) {
  harness::ConnectOthers(20);
  script::Connect(u"GPRS");
  script::BeforeEachEnumeration([] { script::Connect(u"Office"); });
  EXPECT_FALSE(Poll()) << "a failed enumeration changes nothing";
  EXPECT_FALSE(appState.traffic.online);

  script::BeforeEachEnumeration({});
  EXPECT_TRUE(Poll());
  EXPECT_TRUE(appState.traffic.online);
}

// Every connection of the target is hung up, the last of a thousand too.
TEST_F(ManyConnections, DisconnectHangsUpTheTargetAmongAThousand) {
  harness::ConnectOthers(500);
  const HRASCONN middle = script::Connect(u"GPRS");
  harness::ConnectOthers(498);
  const HRASCONN last = script::Connect(u"GPRS");
  DisconnectTarget();
  EXPECT_EQ(script::HungUp(), (std::vector<HRASCONN>{middle, last}));
}

// The list that the first poll made serves every later poll and the
// disconnect; the target is not among the thousand, so nothing is hung up
// and no session is written.
TEST_F(ManyConnections, AfterTheFirstPollNeitherPollsNorADisconnectAllocate) {
  harness::ConnectOthers(1000);
  ASSERT_TRUE(Poll());
  const long before = harness::HeapAllocations();
  for (int poll = 0; poll < 5; ++poll) EXPECT_TRUE(Poll());
  DisconnectTarget();
  EXPECT_EQ(harness::HeapAllocations() - before, 0);
}

TEST_F(ManyConnections, PuttingTheStateBackFreesTheLargerList) {
  harness::ConnectOthers(1000);
  ASSERT_TRUE(Poll());
  const long before = harness::HeapBlocksInUse();
  ResetAppState();
  EXPECT_EQ(before - harness::HeapBlocksInUse(), 1);
}

// The program with its target the last of a thousand: it counts the target,
// and once it has ended, putting its state back has nothing left to free.
TEST_F(ManyConnections, TheProgramsEndFreesTheLargerList) {
  harness::WriteFile(device_.RegistryPath(), harness::SettingsWithTargetGprs());
  harness::ConnectOthers(999);
  script::Connect(u"GPRS");
  harness::CloseProgramAt(15000);
  ASSERT_EQ(device_.RunProgram(), 0);
  EXPECT_TRUE(appState.traffic.online);
  const long before = harness::HeapBlocksInUse();
  ResetAppState();
  EXPECT_EQ(harness::HeapBlocksInUse(), before);
}

}  // namespace
