// The poll of the target connection on the scripted device: which entry is
// the target, how a session starts, follows its link and ends, what each
// failure leaves alone, and what the display window is asked to do.
//
// A stand-in display window of the test's own takes the poll's show, hide
// and repaint requests; the rest of the program is not running.
#include "traffic/connection_poll.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/log.h"
#include "connection/connect.h"
#include "host/dialup/script.h"
#include "host/drawing/window_access.h"
#include "host/system/clock.h"
#include "host/windowing/paint_state.h"
#include "platform/windows.h"
#include "tests/support/active_connections.h"
#include "tests/support/case_names.h"
#include "tests/support/planner_setting.h"
#include "tests/support/program_harness.h"
#include "tests/support/stand_in_display.h"
#include "tests/support/target_setting.h"

namespace {

namespace script = host::dialup_script;
using harness::SetTarget;

constexpr char kCounterFile[] = "Windows/info.tm";
constexpr std::int64_t kTickMs = 10000;

// A link as the counter file names it: its handle as a signed decimal.
std::string Named(HRASCONN link) { return std::to_string(static_cast<INT>(link)); }

// What one poll did to the display window.
struct PollSeen {
  bool shown;
  bool repaintWhole;
  bool erase;
};

class ConnectionPoll : public testing::Test {
 protected:
  ConnectionPoll() {
    script::UseScriptedDialup();
    SetTarget(u"GPRS");
    display_ = harness::MakeStandInDisplay(device_.instance());
  }

  // A poll as a tick makes it, ten seconds after the last.
  PollSeen Poll() {
    host::clock::AdvanceVirtualTo(host::clock::MonotonicMs() + kTickMs);
    host::ValidateWindow(display_);
    PollConnection(display_);
    RECT update{};
    const bool repaint = host::WindowUpdateRect(display_, &update);
    const bool whole =
        repaint && update.left == 0 && update.top == 0 && update.right == 30 && update.bottom == 26;
    return PollSeen{IsWindowVisible(display_) != FALSE, whole,
                    host::WindowEraseRequested(display_)};
  }

  // A session that runs and has read the link once: 1000 bytes sent,
  // 2000 received.
  HRASCONN StartSession() {
    const HRASCONN link = script::Connect(u"GPRS", RASCS_Connected, 1000, 2000);
    Poll();
    Poll();
    return link;
  }

  std::string CounterFile() const { return harness::ReadFile(device_.DevicePath(kCounterFile)); }
  bool CounterFileExists() const {
    return std::filesystem::exists(device_.DevicePath(kCounterFile));
  }
  void RemoveCounterFile() const { std::filesystem::remove(device_.DevicePath(kCounterFile)); }

  harness::ScriptedDevice device_;
  HWND display_{};
};

struct MatchCase {
  const char* name;
  const char16_t* target;
  std::vector<std::u16string> active;
  bool matches;
  friend void PrintTo(const MatchCase& row, std::ostream* out) { *out << row.name; }
};

class TargetMatching : public ConnectionPoll, public testing::WithParamInterface<MatchCase> {};

TEST_P(TargetMatching, OnlyAnEntryOfExactlyTheTargetsNameStartsASession) {
  SetTarget(GetParam().target);
  for (const std::u16string& name : GetParam().active) script::Connect(name);
  Poll();
  EXPECT_EQ(appState.traffic.online, GetParam().matches);
}

INSTANTIATE_TEST_SUITE_P(
    Names, TargetMatching,
    testing::Values(
        MatchCase{"same name", u"GPRS", {u"GPRS"}, true},
        MatchCase{"other case", u"GPRS", {u"gprs"}, false},
        MatchCase{"longer name", u"GPRS", {u"GPRS Internet"}, false},
        MatchCase{"shorter name", u"GPRS", {u"GPR"}, false},
        MatchCase{"among others", u"GPRS", {u"gprs", u"GPRS Internet", u"GPRS"}, true},
        MatchCase{"empty target", u"", {u"GPRS", u"Office"}, false},
        MatchCase{"twenty units", u"ABCDEFGHIJKLMNOPQRST", {u"ABCDEFGHIJKLMNOPQRST"}, true},
        // The entry's name holds 20 units; a longer target is never equal.
        MatchCase{"twenty one units", u"ABCDEFGHIJKLMNOPQRSTU", {u"ABCDEFGHIJKLMNOPQRSTU"}, false},
        MatchCase{"nothing active", u"GPRS", {}, false}),
    tests::RowName{});

// The poll's first list holds 20 connections; when more are active it asks
// again with a list as large as they need. Whatever their number, the
// target, the last of them, is found and counted.
class ActiveConnectionCount : public ConnectionPoll, public testing::WithParamInterface<int> {};

TEST_P(ActiveConnectionCount, TheLastOfTheActiveConnectionsIsFoundAndCounted) {
  harness::ConnectOthers(GetParam() - 1);
  const HRASCONN target = script::Connect(u"GPRS");
  EXPECT_TRUE(Poll().repaintWhole);
  ASSERT_TRUE(appState.traffic.online);
  script::SetCounts(target, 3000, 5 * 1024);
  Poll();
  EXPECT_EQ(appState.traffic.sessionSent, 3000u);
  EXPECT_EQ(appState.traffic.sessionReceived, 5u * 1024);
  script::Drop(target);
  Poll();
  EXPECT_FALSE(appState.traffic.online);
  EXPECT_EQ(appState.traffic.dayIn, 5);
  EXPECT_EQ(appState.traffic.dayOut, 2);
}

INSTANTIATE_TEST_SUITE_P(Active, ActiveConnectionCount, testing::Values(20, 21, 1000),
                         testing::PrintToStringParamName());

TEST_F(ConnectionPoll, TheFirstOfTwoEntriesOfTheSameNameIsTheTarget) {
  const HRASCONN first = script::Connect(u"GPRS", RASCS_Connected, 5000, 6000);
  script::Connect(u"GPRS", RASCS_Connected, 9000, 9000);
  Poll();
  Poll();
  EXPECT_EQ(appState.traffic.sessionSent, 5000u);
  EXPECT_EQ(appState.traffic.sessionReceived, 6000u);

  script::SetState(first, RASCS_OpenPort);
  Poll();
  EXPECT_EQ(appState.traffic.sessionSent, 5000u) << "the second entry is never read";
}

TEST_F(ConnectionPoll, TheFirstConnectedPollStartsTheSessionAtZeroAndShowsTheDisplay) {
  appState.settings.hideOffline = 1;
  Poll();
  ASSERT_FALSE(IsWindowVisible(display_));

  script::Connect(u"GPRS", RASCS_Connected, 300000, 700000);
  const PollSeen seen = Poll();
  EXPECT_TRUE(appState.traffic.online);
  EXPECT_EQ(appState.traffic.sessionSent, 0u);
  EXPECT_EQ(appState.traffic.sessionReceived, 0u);
  EXPECT_TRUE(seen.shown);
  EXPECT_TRUE(seen.repaintWhole);
}

TEST_F(ConnectionPoll, TheSecondPollTakesTheLinksTotals) {
  const HRASCONN link = script::Connect(u"GPRS", RASCS_Connected, 300000, 700000);
  Poll();
  script::SetCounts(link, 310000, 750000);
  Poll();
  EXPECT_EQ(appState.traffic.sessionSent, 310000u);
  EXPECT_EQ(appState.traffic.sessionReceived, 750000u);
}

TEST_F(ConnectionPoll, ARepaintCoversTheWholeDisplayWithoutErasing) {
  const HRASCONN link = StartSession();
  script::SetCounts(link, 4000, 8000);
  const PollSeen seen = Poll();
  EXPECT_TRUE(seen.repaintWhole);
  EXPECT_FALSE(seen.erase);
}

// A session that ends before its second poll counts what its one reading
// saw: 300,000 bytes sent and 700,000 received are 292 KB and 683 KB.
TEST_F(ConnectionPoll, ASessionSeenByOnePollCountsItsReading) {
  appState.traffic.dayIn = 7;
  appState.traffic.dayStamp = 8627;
  const HRASCONN link = script::Connect(u"GPRS", RASCS_Connected, 300000, 700000);
  Poll();
  script::Drop(link);
  Poll();
  EXPECT_FALSE(appState.traffic.online);
  EXPECT_EQ(appState.traffic.dayIn, 7 + 683);
  EXPECT_EQ(appState.traffic.dayOut, 292);
  EXPECT_EQ(CounterFile(), "690 292 683 292 683 292 8627 " + Named(link) + " 699392 299008");
}

TEST_F(ConnectionPoll, EndingASessionFoldsWholeKilobytesAndWritesTheFile) {
  TrafficState& traffic = appState.traffic;
  traffic.dayIn = 10;
  traffic.dayOut = 20;
  traffic.monthIn = 100;
  traffic.monthOut = 200;
  traffic.totalIn = 1000;
  traffic.totalOut = 2000;
  traffic.dayStamp = 8627;
  const HRASCONN link = script::Connect(u"GPRS");
  Poll();
  script::SetCounts(link, 999, 2 * 1024 + 999);
  Poll();
  script::Drop(link);
  Poll();

  EXPECT_FALSE(traffic.online);
  EXPECT_EQ(traffic.sessionSent, 0u);
  EXPECT_EQ(traffic.sessionReceived, 0u);
  // The link's rest of a kilobyte is not held: a later session of it counts it.
  EXPECT_EQ(CounterFile(), "12 20 102 200 1002 2000 8627 " + Named(link) + " 2048 0");
}

// Each row starts offline, or online with a session that has read 1000
// bytes sent and 2000 received; then the scripted link changes and one poll
// runs. `hideOffline` is 1, and the display starts in the state that the
// show/hide step would not leave it in, so that a skipped step shows.
struct StateRow {
  const char* name;
  bool startOnline;
  std::function<void(HRASCONN link)> change;
  bool online;
  DWORD sessionSent;
  DWORD sessionReceived;
  bool shown;
  bool repaint;
  friend void PrintTo(const StateRow& row, std::ostream* out) { *out << row.name; }
};

class PollStateTable : public ConnectionPoll, public testing::WithParamInterface<StateRow> {};

TEST_P(PollStateTable, OnePollDoesWhatTheStateTableSays) {
  const StateRow& row = GetParam();
  appState.settings.hideOffline = 1;
  HRASCONN link{};
  if (row.startOnline) {
    link = StartSession();
  } else {
    link = script::Connect(u"GPRS", RASCS_OpenPort, 1000, 2000);
    Poll();
  }
  script::SetCounts(link, 5000, 7000);
  row.change(link);
  ShowWindow(display_, row.startOnline ? SW_HIDE : SW_SHOW);

  const PollSeen seen = Poll();
  EXPECT_EQ(appState.traffic.online, row.online);
  EXPECT_EQ(appState.traffic.sessionSent, row.sessionSent);
  EXPECT_EQ(appState.traffic.sessionReceived, row.sessionReceived);
  EXPECT_EQ(seen.shown, row.shown);
  EXPECT_EQ(seen.repaintWhole, row.repaint);
}

void FailEnumeration(HRASCONN) { script::FailCall(script::Call::EnumConnections, 668); }
void FailState(HRASCONN) { script::FailCall(script::Call::ConnectStatus, 6); }
void FailStatistics(HRASCONN) { script::FailCall(script::Call::LinkStatistics, E_INVALIDARG); }
void Connected(HRASCONN link) { script::SetState(link, RASCS_Connected); }
void Connecting(HRASCONN link) { script::SetState(link, RASCS_OpenPort); }
void Disconnected(HRASCONN link) { script::SetState(link, RASCS_Disconnected); }
void Gone(HRASCONN link) { script::Drop(link); }
void ConnectedWithoutStatistics(HRASCONN link) {
  Connected(link);
  FailStatistics(link);
}

INSTANTIATE_TEST_SUITE_P(
    Events, PollStateTable,
    testing::Values(
        StateRow{"offline, enumeration fails", false, FailEnumeration, false, 0, 0, true, false},
        StateRow{"online, enumeration fails", true, FailEnumeration, true, 1000, 2000, false,
                 false},
        StateRow{"offline, target absent", false, Gone, false, 0, 0, false, true},
        StateRow{"offline, connected", false, Connected, true, 0, 0, true, true},
        StateRow{"offline, statistics fail", false, ConnectedWithoutStatistics, false, 0, 0, false,
                 true},
        StateRow{"offline, connecting", false, Connecting, false, 0, 0, false, true},
        StateRow{"offline, disconnected", false, Disconnected, false, 0, 0, false, true},
        StateRow{"online, connected", true, Connected, true, 5000, 7000, true, true},
        StateRow{"online, statistics fail", true, FailStatistics, true, 1000, 2000, true, true},
        StateRow{"online, connecting", true, Connecting, true, 1000, 2000, true, true},
        StateRow{"online, disconnected", true, Disconnected, true, 1000, 2000, true, true},
        StateRow{"online, target absent", true, Gone, false, 0, 0, false, true},
        StateRow{"offline, state query fails", false, FailState, false, 0, 0, true, false},
        StateRow{"online, state query fails", true, FailState, true, 1000, 2000, false, false}),
    tests::RowName{});

TEST_F(ConnectionPoll, AFailedQueryNeitherEndsNorFoldsTheSession) {
  const HRASCONN link = StartSession();
  RemoveCounterFile();
  script::FailCall(script::Call::ConnectStatus, 6);
  Poll();
  EXPECT_TRUE(appState.traffic.online);
  EXPECT_FALSE(CounterFileExists());

  script::FailCall(script::Call::ConnectStatus, 0);
  script::Drop(link);
  Poll();
  EXPECT_FALSE(appState.traffic.online);
  EXPECT_EQ(appState.traffic.dayIn, 1) << "2000 bytes received fold once, as 1 KB";
}

TEST_F(ConnectionPoll, TheDisplayHidesFromTheSessionsEndOnWhenHidingOffline) {
  appState.settings.hideOffline = 1;
  const HRASCONN link = StartSession();
  EXPECT_TRUE(IsWindowVisible(display_));
  script::Drop(link);
  for (int poll = 0; poll < 3; ++poll) EXPECT_FALSE(Poll().shown) << "poll " << poll;
  script::Connect(u"GPRS");
  EXPECT_TRUE(Poll().shown);
}

TEST_F(ConnectionPoll, EndingTheSessionReleasesOurOwnPlannerRequestOnce) {
  harness::SetPlannerInternetEntry(u"GPRS");
  script::AddEntry(u"GPRS");
  ConnectInternet(u"http://www.example.com/");
  ASSERT_NE(appState.traffic.plannerConnection, HANDLE{});
  ASSERT_EQ(script::OpenPlannerRequests(), 1);
  Poll();
  ASSERT_TRUE(appState.traffic.online);

  script::Drop(harness::ActiveConnectionOf(u"GPRS"));
  Poll();
  Poll();
  EXPECT_EQ(script::ReleaseCacheValues(), std::vector<LONG>{0}) << "once, keeping nothing";
  EXPECT_EQ(script::OpenPlannerRequests(), 0);
  EXPECT_EQ(appState.traffic.plannerConnection, HANDLE{});
}

TEST_F(ConnectionPoll, EndingASessionWithoutAPlannerRequestReleasesNothing) {
  script::Drop(StartSession());
  Poll();
  EXPECT_FALSE(appState.traffic.online);
  EXPECT_EQ(script::ReleaseCalls(), 0);
}

// A direction whose total goes back under the same handle by a few bytes in
// ten seconds has wrapped at 2^32: its 4,194,304 KB reach the counters at
// once and the session goes on with the new total; the other direction is
// not touched. Each row starts a
// session whose first counted reading is `before`, then reads `after`.
struct WrapCase {
  const char* name;
  DWORD sentBefore, receivedBefore;
  DWORD sentAfter, receivedAfter;
  INT dayOut, dayIn;  // the counters right after the poll that reads `after`
  friend void PrintTo(const WrapCase& row, std::ostream* out) { *out << row.name; }
};

class WrapsOfOneDirection : public ConnectionPoll, public testing::WithParamInterface<WrapCase> {};

TEST_P(WrapsOfOneDirection, AddTheWrapToThatDirectionOnly) {
  const WrapCase& row = GetParam();
  appState.traffic.dayStamp = 8627;
  const HRASCONN link = script::Connect(u"GPRS");
  Poll();
  script::SetCounts(link, row.sentBefore, row.receivedBefore);
  Poll();
  script::SetCounts(link, row.sentAfter, row.receivedAfter);
  Poll();

  const TrafficState& traffic = appState.traffic;
  EXPECT_TRUE(traffic.online);
  EXPECT_EQ(traffic.sessionSent, row.sentAfter);
  EXPECT_EQ(traffic.sessionReceived, row.receivedAfter);
  EXPECT_EQ(traffic.dayOut, row.dayOut);
  EXPECT_EQ(traffic.dayIn, row.dayIn);
  EXPECT_EQ(traffic.monthOut, row.dayOut);
  EXPECT_EQ(traffic.totalIn, row.dayIn);

  // The session's end folds what the new totals hold on top.
  script::Drop(link);
  Poll();
  const INT endIn = row.dayIn + static_cast<INT>(row.receivedAfter >> 10);
  const INT endOut = row.dayOut + static_cast<INT>(row.sentAfter >> 10);
  const std::string day = std::to_string(endIn) + " " + std::to_string(endOut);
  const std::string held = std::to_string(static_cast<INT>(row.receivedAfter & ~1023u)) + " " +
                           std::to_string(static_cast<INT>(row.sentAfter & ~1023u));
  EXPECT_EQ(CounterFile(), day + " " + day + " " + day + " 8627 " + Named(link) + " " + held);
}

INSTANTIATE_TEST_SUITE_P(
    Readings, WrapsOfOneDirection,
    testing::Values(
        // 100 KB to 101 KB sent while received wrapped: only received gains 2^32.
        WrapCase{"received wrapped", 100 * 1024, 0xFFFFF000u, 101 * 1024, 8 * 1024, 0, 4194304},
        WrapCase{"sent wrapped", 0xFFFFFC00u, 9 * 1024, 1024, 12 * 1024, 4194304, 0},
        WrapCase{"both wrapped", 0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0, 4194304, 4194304},
        WrapCase{"equal totals", 5 * 1024, 9 * 1024, 5 * 1024, 9 * 1024, 0, 0},
        WrapCase{"larger totals", 5 * 1024, 9 * 1024, 6 * 1024, 9 * 1024 + 1, 0, 0}),
    tests::RowName{});

// A total that goes back by more than a link of `maxrate` Mbit/s carries in
// the time since the last reading is a counter that started again, not a
// wrap: no 4 GiB are added, the fall is logged with both readings, and the
// session counts on from the new total. Each row reads `before` received,
// then `after` `elapsedMs` later.
struct FallCase {
  const char* name;
  DWORD maxRate;
  std::int64_t elapsedMs;
  DWORD before;
  DWORD after;
  INT dayIn;  // right after the poll that reads `after`
  bool logged;
  friend void PrintTo(const FallCase& row, std::ostream* out) { *out << row.name; }
};

class FallsOfATotal : public ConnectionPoll, public testing::WithParamInterface<FallCase> {};

TEST_P(FallsOfATotal, AreWrapsOnlyWhenTheLinkCouldHaveCarriedThem) {
  const FallCase& row = GetParam();
  appState.settings.maxRate = row.maxRate;
  appState.traffic.dayStamp = 8627;
  OpenLog();
  const HRASCONN link = script::Connect(u"GPRS", RASCS_Connected, 0, row.before);
  Poll();
  Poll();
  script::SetCounts(link, 0, row.after);
  host::clock::AdvanceVirtualTo(host::clock::MonotonicMs() + row.elapsedMs - kTickMs);
  Poll();
  CloseLog();
  EXPECT_EQ(appState.traffic.dayIn, row.dayIn);
  EXPECT_EQ(appState.traffic.sessionReceived, row.after);
  const std::string log = harness::ReadFile(device_.DevicePath("wenlox.log"));
  const std::string line = "link count went back from " + std::to_string(row.before) + " to " +
                           std::to_string(row.after) + ": counted from there";
  EXPECT_EQ(log.find(line) != std::string::npos, row.logged) << log;

  // The session's end adds what it counted: up to the fall, or through the
  // wrap up to the new total.
  script::Drop(link);
  Poll();
  const DWORD counted = row.logged ? row.before : row.after;
  EXPECT_EQ(appState.traffic.dayIn, row.dayIn + static_cast<INT>(counted >> 10));
}

INSTANTIATE_TEST_SUITE_P(Readings, FallsOfATotal,
                         testing::Values(FallCase{"a fall to half in ten seconds", 1000, 10000,
                                                  100 * 1024, 50 * 1024, 0, true},
                                         // 2^32 less 50 KB in 10 s would take 3,436 Mbit/s.
                                         FallCase{"a fall to half at 3,500 Mbit/s", 3500, 10000,
                                                  100 * 1024, 50 * 1024, 4194304, false},
                                         // 2 GiB in 10 s is 1,718 Mbit/s; in 20 s, 859 Mbit/s.
                                         FallCase{"a wrap of 2 GiB in ten seconds", 1000, 10000,
                                                  0xC0000000u, 0x40000000u, 0, true},
                                         FallCase{"a wrap of 2 GiB in twenty seconds", 1000, 20000,
                                                  0xC0000000u, 0x40000000u, 4194304, false},
                                         FallCase{"a fall with no rate at all", 0, 10000,
                                                  100 * 1024, 99 * 1024, 0, true}),
                         tests::RowName{});

// The session's first poll counts nothing, but the next one counts through
// its reading: a count that wraps between them still gives its 2^32 bytes.
struct WrapAfterFirstPollCase {
  const char* name;
  DWORD held;  // received bytes the counters already hold of the link; 0: a fresh session
  DWORD unfoldedReceived;  // after the second poll, beyond the 4,194,304 KB of the wrap
  friend void PrintTo(const WrapAfterFirstPollCase& row, std::ostream* out) { *out << row.name; }
};

class WrapAfterTheFirstPoll : public ConnectionPoll,
                              public testing::WithParamInterface<WrapAfterFirstPollCase> {};

TEST_P(WrapAfterTheFirstPoll, IsCounted) {
  const WrapAfterFirstPollCase& row = GetParam();
  const HRASCONN link = script::Connect(u"GPRS", RASCS_Connected, 0, 0xF0000000u);
  if (row.held != 0) appState.traffic.heldLinks[0] = HeldLink{link, 0, row.held};
  Poll();
  script::SetCounts(link, 0, 0x20000000u);
  Poll();
  EXPECT_EQ(appState.traffic.dayIn, 4194304);
  EXPECT_EQ(appState.traffic.unfoldedReceived, row.unfoldedReceived);
  EXPECT_EQ(appState.traffic.sessionReceived, 0x20000000u) << "the link's total";
}

INSTANTIATE_TEST_SUITE_P(Sessions, WrapAfterTheFirstPoll,
                         testing::Values(WrapAfterFirstPollCase{"a fresh session", 0, 0x20000000u},
                                         WrapAfterFirstPollCase{
                                             "a session the file holds up to 256 MiB of",
                                             0x10000000u, 0x10000000u}),
                         tests::RowName{});

// The link comes up anew between two polls: a new handle for the target's
// entry. What the old link carried is folded and written at once, and the
// new one counts from its own start, as the session's first link did.
TEST_F(ConnectionPoll, ANewLinkOfTheTargetEndsTheOldLinksShareAndCountsFromItsStart) {
  appState.traffic.dayStamp = 8627;
  const HRASCONN first = script::Connect(u"GPRS");
  Poll();
  script::SetCounts(first, 5 * 1024, 9 * 1024);
  Poll();
  script::Drop(first);
  const HRASCONN second = script::Connect(u"GPRS", RASCS_Connected, 1024, 2 * 1024);
  Poll();
  EXPECT_TRUE(appState.traffic.online);
  EXPECT_EQ(appState.traffic.dayOut, 5);
  EXPECT_EQ(appState.traffic.dayIn, 9);
  // The snapshot holds the new link's first reading too; the old link ended
  // before the new one began, and its handle does not come back.
  EXPECT_EQ(CounterFile(), "11 6 11 6 11 6 8627 " + Named(second) + " 2048 1024");

  Poll();
  EXPECT_EQ(appState.traffic.sessionSent, 1024u) << "the new link's totals from its start";
  EXPECT_EQ(appState.traffic.sessionReceived, 2u * 1024);
  script::Drop(second);
  Poll();
  EXPECT_EQ(CounterFile(), "11 6 11 6 11 6 8627 " + Named(second) + " 2048 1024");
}

// A session that ends before its second poll, then a new link of the
// target between two polls that also ends before the next: both links'
// one readings count, none is lost.
TEST_F(ConnectionPoll, LinksSeenByOnePollEachAllCount) {
  appState.traffic.dayStamp = 8627;
  const HRASCONN first = script::Connect(u"GPRS", RASCS_Connected, 2048, 10 * 1024);
  Poll();
  script::Drop(first);
  const HRASCONN second = script::Connect(u"GPRS", RASCS_Connected, 1024, 5 * 1024);
  Poll();
  script::Drop(second);
  Poll();
  EXPECT_FALSE(appState.traffic.online);
  EXPECT_EQ(appState.traffic.totalIn, 15);
  EXPECT_EQ(appState.traffic.totalOut, 3);
}

// The counters hold part of a link already (the counter file names it: a
// restart of the program while it stayed up, a reconnect while no copy
// ran, a retarget away and back). The first session of this run finds
// `link` with totals 10,000 sent and 20,000 received, and then 15,000 and
// 30,000: the Session figures show the link's whole totals, and only what
// lies beyond the held totals reaches the counters. A direction whose
// totals fell below the held ones started again and counts from there.
struct ResumeCase {
  const char* name;
  HeldLink held;                         // link 1: the first connection the script makes
  DWORD unfoldedSent, unfoldedReceived;  // at the second poll
  friend void PrintTo(const ResumeCase& row, std::ostream* out) { *out << row.name; }
};

class ResumeAfterRestart : public ConnectionPoll, public testing::WithParamInterface<ResumeCase> {};

TEST_P(ResumeAfterRestart, CountsOnlyWhatTheCountersDoNotHoldYet) {
  const ResumeCase& row = GetParam();
  const HRASCONN link = script::Connect(u"GPRS", RASCS_Connected, 10000, 20000);
  appState.traffic.heldLinks[1] = row.held;
  if (row.held.link == HRASCONN{1}) appState.traffic.heldLinks[1].link = link;
  appState.traffic.heldLinks[0] = HeldLink{static_cast<HRASCONN>(0x5555u), 1, 2};
  Poll();
  script::SetCounts(link, 15000, 30000);
  Poll();
  EXPECT_EQ(appState.traffic.sessionSent, 15000u);
  EXPECT_EQ(appState.traffic.sessionReceived, 30000u);
  EXPECT_EQ(appState.traffic.unfoldedSent, row.unfoldedSent);
  EXPECT_EQ(appState.traffic.unfoldedReceived, row.unfoldedReceived);
}

INSTANTIATE_TEST_SUITE_P(
    HeldLinks, ResumeAfterRestart,
    testing::Values(ResumeCase{"the same link", {HRASCONN{1}, 8000, 18000}, 7000, 12000},
                    ResumeCase{"the same totals", {HRASCONN{1}, 10000, 20000}, 5000, 10000},
                    ResumeCase{"another link", {HRASCONN{0x7777}, 8000, 18000}, 15000, 30000},
                    ResumeCase{"sent below the held", {HRASCONN{1}, 10001, 18000}, 5000, 12000},
                    ResumeCase{"received below the held", {HRASCONN{1}, 8000, 20001}, 7000, 10000},
                    ResumeCase{"no held link", {}, 15000, 30000}),
    tests::RowName{});

// GPRS, then another target, then GPRS again with no new traffic: the
// counters hold the first link already, so the third run of it adds
// nothing; what it carries after that counts once.
TEST_F(ConnectionPoll, ATargetSwitchedAwayAndBackCountsItsLinkOnce) {
  appState.traffic.dayStamp = 8627;
  const HRASCONN gprs = script::Connect(u"GPRS", RASCS_Connected, 0, 990 * 1024);
  const HRASCONN wlan = script::Connect(u"WLAN", RASCS_Connected, 0, 300 * 1024);
  Poll();
  Poll();
  SetTarget(u"WLAN");
  Poll();
  Poll();
  EXPECT_EQ(appState.traffic.totalIn, 990);
  SetTarget(u"GPRS");
  Poll();
  Poll();
  Poll();
  EXPECT_EQ(appState.traffic.totalIn, 990 + 300);
  script::SetCounts(gprs, 0, 1000 * 1024);
  Poll();
  script::Drop(gprs);
  script::Drop(wlan);
  Poll();
  EXPECT_EQ(appState.traffic.totalIn, 1000 + 300);
}

}  // namespace
