// The poll of the target connection on the scripted device: which entry is
// the target, how a session starts, follows its link and ends, what each
// failure leaves alone, and what the display window is asked to do.
//
// A stand-in display window of the test's own takes the poll's show, hide
// and repaint requests; the rest of the program is not running.
#include "traffic/connection_poll.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "connection/connect.h"
#include "host/dialup/script.h"
#include "host/drawing/window_access.h"
#include "host/windowing/paint_state.h"
#include "platform/windows.h"
#include "tests/support/active_connections.h"
#include "tests/support/case_names.h"
#include "tests/support/planner_setting.h"
#include "tests/support/program_harness.h"

namespace {

namespace script = host::dialup_script;

constexpr char kCounterFile[] = "Windows/info.tm";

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
    WNDCLASSW probe{};
    probe.lpfnWndProc = DefWindowProcW;
    probe.hInstance = device_.instance();
    probe.lpszClassName = u"PollProbe";
    RegisterClassW(&probe);
    display_ = CreateWindowExW(0, u"PollProbe", u"", WS_POPUP | WS_VISIBLE, 0, 0, 30, 26, HWND{},
                               HMENU{}, device_.instance(), nullptr);
    appState.mainWindow = display_;
  }

  static void SetTarget(const std::u16string& target) {
    std::fill(std::begin(appState.settings.target), std::end(appState.settings.target), u'\0');
    target.copy(appState.settings.target, target.size());
  }

  PollSeen Poll() {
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

TEST_F(ConnectionPoll, ASessionSeenByOnePollAddsNothing) {
  appState.traffic.dayIn = 7;
  appState.traffic.dayStamp = 8627;
  const HRASCONN link = script::Connect(u"GPRS", RASCS_Connected, 300000, 700000);
  Poll();
  script::Drop(link);
  Poll();
  EXPECT_FALSE(appState.traffic.online);
  EXPECT_EQ(appState.traffic.dayIn, 7);
  EXPECT_EQ(appState.traffic.dayOut, 0);
  EXPECT_EQ(CounterFile(), "7 0 0 0 0 0 8627");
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
  EXPECT_EQ(CounterFile(), "12 20 102 200 1002 2000 8627");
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

// A direction whose total goes back under the same handle has wrapped at
// 2^32: its 4,194,304 KB reach the counters at once and the session goes on
// with the new total; the other direction is not touched. Each row starts a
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
  EXPECT_EQ(CounterFile(), day + " " + day + " " + day + " 8627");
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

// The session's first poll counts nothing, but the next one counts through
// its reading: a count that wraps between them still gives its 2^32 bytes.
struct WrapAfterFirstPollCase {
  const char* name;
  DWORD saved;  // received bytes the counter file already holds of the link; 0: a fresh session
  DWORD sessionReceived;  // after the second poll, beyond the 4,194,304 KB of the wrap
  friend void PrintTo(const WrapAfterFirstPollCase& row, std::ostream* out) { *out << row.name; }
};

class WrapAfterTheFirstPoll : public ConnectionPoll,
                              public testing::WithParamInterface<WrapAfterFirstPollCase> {};

TEST_P(WrapAfterTheFirstPoll, IsCounted) {
  const WrapAfterFirstPollCase& row = GetParam();
  const HRASCONN link = script::Connect(u"GPRS", RASCS_Connected, 0, 0xF0000000u);
  if (row.saved != 0) appState.traffic.savedSession = SavedSession{link, 0, row.saved};
  Poll();
  script::SetCounts(link, 0, 0x20000000u);
  Poll();
  EXPECT_EQ(appState.traffic.dayIn, 4194304);
  EXPECT_EQ(appState.traffic.sessionReceived, row.sessionReceived);
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, WrapAfterTheFirstPoll,
    testing::Values(WrapAfterFirstPollCase{"a fresh session", 0, 0x20000000u},
                    WrapAfterFirstPollCase{"a session the file holds up to 256 MiB of",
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
  EXPECT_EQ(CounterFile(), "9 5 9 5 9 5 8627 " + std::to_string(second) + " 0 0");

  Poll();
  EXPECT_EQ(appState.traffic.sessionSent, 1024u) << "the new link's totals from its start";
  EXPECT_EQ(appState.traffic.sessionReceived, 2u * 1024);
  script::Drop(second);
  Poll();
  EXPECT_EQ(CounterFile(), "11 6 11 6 11 6 8627");
}

// The counter file was written while a session of `saved` ran; the first
// session of this run finds `link` with totals 10,000 sent and 20,000
// received, and then 15,000 and 30,000.
struct ResumeCase {
  const char* name;
  SavedSession saved;                  // link 1: the first connection the script makes
  DWORD sessionSent, sessionReceived;  // at the second poll
  friend void PrintTo(const ResumeCase& row, std::ostream* out) { *out << row.name; }
};

class ResumeAfterRestart : public ConnectionPoll, public testing::WithParamInterface<ResumeCase> {};

TEST_P(ResumeAfterRestart, CountsOnlyWhatTheFileDoesNotHoldYet) {
  const ResumeCase& row = GetParam();
  const HRASCONN link = script::Connect(u"GPRS", RASCS_Connected, 10000, 20000);
  appState.traffic.savedSession = row.saved;
  if (row.saved.link == HRASCONN{1}) appState.traffic.savedSession.link = link;
  Poll();
  script::SetCounts(link, 15000, 30000);
  Poll();
  EXPECT_EQ(appState.traffic.sessionSent, row.sessionSent);
  EXPECT_EQ(appState.traffic.sessionReceived, row.sessionReceived);
  EXPECT_EQ(appState.traffic.savedSession.link, HRASCONN{}) << "the first session uses it up";
}

INSTANTIATE_TEST_SUITE_P(
    SavedSessions, ResumeAfterRestart,
    testing::Values(ResumeCase{"the same link", {HRASCONN{1}, 8000, 18000}, 7000, 12000},
                    ResumeCase{"the same totals", {HRASCONN{1}, 10000, 20000}, 5000, 10000},
                    ResumeCase{"another link", {HRASCONN{0x7777}, 8000, 18000}, 15000, 30000},
                    ResumeCase{"sent below the saved", {HRASCONN{1}, 10001, 18000}, 15000, 30000},
                    ResumeCase{
                        "received below the saved", {HRASCONN{1}, 8000, 20001}, 15000, 30000},
                    ResumeCase{"no saved session", {}, 15000, 30000}),
    tests::RowName{});

}  // namespace
