// The connection planner: any URL maps to the Internet, establishing brings
// up the entry the host's setting names (without one, the entry named
// Internet) and holds the thread until it runs or the time is up, taking
// down again an entry that it brought up and that never ran; standard error
// says why a connect could not be made; releasing ends the request.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "host/dialup/script.h"
#include "host/events/scripted.h"
#include "platform/planner.h"
#include "platform/ras.h"
#include "platform/windows.h"
#include "tests/support/active_connections.h"
#include "tests/support/case_names.h"
#include "tests/support/planner_setting.h"
#include "tests/support/program_harness.h"
#include "tests/support/scripted_host.h"

namespace {

namespace script = host::dialup_script;

// Runs the planner's calls against a scripted dial-up provider on a virtual clock, so that a wait
// of 30 s can be checked to the millisecond. A test of establishing first fixes the setting and
// the phonebook, may script how the entry comes up, and then calls through Establish, which gives
// back result, handle, status and time together. What the planner did is read from the active
// connections that the RAS calls list and from the provider's own counts of requests and calls.
// The two parameterised suites hold the failures: those that use up the whole time and leave a
// request open, and those that return at once and leave none.
constexpr DWORD kTimeoutMs = 30000;

class ConnectionPlanner : public testing::Test {
 protected:
  // device_ is a member, so it is constructed before this body runs: the provider is switched on a
  // device that already exists.
  ConnectionPlanner() { script::UseScriptedDialup(); }

  // The request that the planner accepts. Tests copy it and spoil one field, so that a refusal can
  // only come from that field.
  static PLANNER_CONNECTION_INFO InternetRequest() {
    PLANNER_CONNECTION_INFO request{};
    request.size = sizeof(request);
    request.parameterMask = PLANNER_PARAM_DESTINATION_NETWORK;
    request.priority = PLANNER_PRIORITY_USER_INTERACTIVE;
    request.destinationNetwork = PLANNER_NETWORK_INTERNET;
    return request;
  }

  // Establishes, answering the result, the handle, the status and the
  // virtual time the call took.
  struct Established {
    HRESULT result;
    HANDLE connection;
    DWORD status;
    std::int64_t tookMs;
  };
  static Established Establish(const PLANNER_CONNECTION_INFO& request) {
    // Zeroed first, so that a handle or status the call leaves unwritten reads as null or 0 and
    // not as a stray value.
    Established established{};
    const std::int64_t start = host::scripted::Now();
    established.result =
        PlannerEstablishSync(&request, &established.connection, kTimeoutMs, &established.status);
    // The clock is the scripted one, so the difference is exact: an entry scripted to take 4500 ms
    // gives 4500, with no tolerance needed.
    established.tookMs = host::scripted::Now() - start;
    return established;
  }

  // Needs both the name, compared with case, and the connected state. An entry that is listed but
  // still at RASCS_OpenPort answers false.
  static bool EntryConnected(const char16_t* name) {
    for (const RASCONN& connection : harness::ActiveConnections()) {
      RASCONNSTATUS status{};
      // The status call refuses a record whose size field is not set.
      status.dwSize = sizeof(status);
      RasGetConnectStatus(connection.hrasconn, &status);
      if (std::u16string(connection.szEntryName) == name &&
          status.rasconnstate == RASCS_Connected) {
        return true;
      }
    }
    return false;
  }

  harness::ScriptedDevice device_;
};

TEST_F(ConnectionPlanner, EveryUrlMapsToTheInternet) {
  for (const char16_t* url : {u"http://www.example.com/", u"https://wap.example.org/x?y=1"}) {
    GUID network{};
    // A value that the call has to overwrite: an index left alone would still be 77 and fail the
    // check for 0.
    DWORD index = 77;
    EXPECT_EQ(PlannerMapUrl(url, &network, &index), S_OK);
    EXPECT_EQ(std::memcmp(&network, &PLANNER_NETWORK_INTERNET, sizeof(GUID)), 0);
    EXPECT_EQ(index, 0u);
  }
  GUID network{};
  EXPECT_EQ(PlannerMapUrl(u"http://www.example.com/", &network, nullptr), S_OK)
      << "no index asked for";
}

TEST_F(ConnectionPlanner, EstablishBringsUpTheEntryAndWaitsUntilItRuns) {
  harness::SetPlannerInternetEntry(u"GPRS");
  script::AddEntry(u"GPRS");
  // 4500 ms is well within the 30000 ms limit, so the time measured is the entry's own and not the
  // limit's.
  script::ScriptEstablish({.delayMs = 4500, .comesUp = true});
  const Established established = Establish(InternetRequest());
  EXPECT_EQ(established.result, S_OK);
  EXPECT_EQ(established.status, PLANNER_STATUS_CONNECTED);
  EXPECT_NE(established.connection, HANDLE{});
  EXPECT_EQ(established.tookMs, 4500);
  EXPECT_TRUE(EntryConnected(u"GPRS"));
  EXPECT_EQ(script::EstablishCalls(), 1);
  // The request stays open after a successful call, because nothing has released the handle yet.
  EXPECT_EQ(script::OpenPlannerRequests(), 1);
}

TEST_F(ConnectionPlanner, AnEntryAlreadyRunningIsEstablishedAtOnce) {
  harness::SetPlannerInternetEntry(u"GPRS");
  script::Connect(u"GPRS");
  // The delay is scripted although the entry already runs: a planner that brought it up again
  // would take 4500 ms instead of 0.
  script::ScriptEstablish({.delayMs = 4500, .comesUp = true});
  const Established established = Establish(InternetRequest());
  EXPECT_EQ(established.result, S_OK);
  EXPECT_EQ(established.tookMs, 0);
}

TEST_F(ConnectionPlanner, WithoutASettingTheEntryNamedInternetIsBroughtUp) {
  // Added before Internet, so that simply taking the first entry of the phonebook would bring up
  // the wrong one.
  script::AddEntry(u"GPRS");
  script::AddEntry(u"Internet");
  script::ScriptEstablish({.delayMs = 2000, .comesUp = true});
  const Established established = Establish(InternetRequest());
  EXPECT_EQ(established.result, S_OK);
  EXPECT_EQ(established.tookMs, 2000);
  EXPECT_TRUE(EntryConnected(u"Internet"));
  EXPECT_FALSE(EntryConnected(u"GPRS"));
}

// An entry that the planner brought up and that never ran within the time
// goes down again; one that was up before stays up. Either way the request
// stands, and standard error says what happened.
struct TimeOutCase {
  const char* name;
  bool upBefore;     // active, not connected, before the call
  int delayMs;       // -1: it never comes up
  bool activeAfter;  // an active connection of GPRS after the call
  // A part of the message, looked up with find. What follows the part is not checked.
  std::string said;
  // GoogleTest finds this by argument-dependent lookup and names the row in its output instead of
  // dumping its bytes.
  friend void PrintTo(const TimeOutCase& row, std::ostream* out) { *out << row.name; }
};

class EstablishTimesOut : public ConnectionPlanner,
                          public testing::WithParamInterface<TimeOutCase> {};

TEST_P(EstablishTimesOut, TakesDownOnlyWhatItBroughtUp) {
  const TimeOutCase& row = GetParam();
  harness::SetPlannerInternetEntry(u"GPRS");
  script::AddEntry(u"GPRS");
  // Active but not connected, so that the planner still has to wait. A connected entry would be
  // answered at once.
  if (row.upBefore) script::Connect(u"GPRS", RASCS_OpenPort);
  // Turns the one number into the script's two fields: -1 becomes a delay of 0 that never comes
  // up, and 40000 stays a delay of 40000 that does, 10 s after the limit.
  script::ScriptEstablish({.delayMs = std::max(row.delayMs, 0), .comesUp = row.delayMs >= 0});
  testing::internal::CaptureStderr();
  const Established established = Establish(InternetRequest());
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(established.result, S_OK);
  EXPECT_EQ(established.status, PLANNER_STATUS_TIMED_OUT);
  EXPECT_EQ(established.tookMs, kTimeoutMs);
  // Unlike the failures at once, a time-out hands out a handle, and its request stays open for the
  // caller to release.
  EXPECT_NE(established.connection, HANDLE{});
  EXPECT_EQ(script::OpenPlannerRequests(), 1);
  // Runs on from 30 s to 90 s, past the 40 s at which the slow row's carrier would have come, to
  // show that an entry taken down does not come up late.
  harness::RunUntil(host::scripted::Now() + 60000);
  // Asks for an active connection in whatever state, since the entry that was up before never gets
  // as far as connected.
  EXPECT_EQ(harness::ActiveConnectionOf(u"GPRS") != HRASCONN{}, row.activeAfter);
  EXPECT_NE(said.find(row.said), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EstablishTimesOut,
    testing::Values(
        TimeOutCase{"brought up without a carrier", false, -1, false,
                    "wenlox: cannot connect: GPRS got no carrier within 30 s, and is taken down "
                    "again; [HKEY_LOCAL_MACHINE\\Comm\\Planner] \"Internet\" in "},
        TimeOutCase{"slower than the time", false, 40000, false, "and is taken down again"},
        TimeOutCase{"up before without a carrier", true, -1, true,
                    "GPRS got no carrier within 30 s, and stays up as it was"}),
    tests::RowName{});

struct FailAtOnceCase {
  const char* name;
  // Null leaves the setting unwritten, while an empty string is written as such. Both rows expect
  // the same message.
  const char16_t* setting;  // null: no setting
  bool mapped;              // the request names the Internet
  std::string said;         // on standard error
  friend void PrintTo(const FailAtOnceCase& row, std::ostream* out) { *out << row.name; }
};

class EstablishFailsAtOnce : public ConnectionPlanner,
                             public testing::WithParamInterface<FailAtOnceCase> {};

TEST_P(EstablishFailsAtOnce, WithoutTimePassingOrARequestAndSaysWhy) {
  script::AddEntry(u"GPRS");
  if (GetParam().setting) harness::SetPlannerInternetEntry(GetParam().setting);
  PLANNER_CONNECTION_INFO request = InternetRequest();
  // A zeroed GUID in place of the Internet's. The mask still says that the field is given.
  if (!GetParam().mapped) request.destinationNetwork = GUID{};
  testing::internal::CaptureStderr();
  const Established established = Establish(request);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(established.result, S_OK);
  EXPECT_EQ(established.status, PLANNER_STATUS_CONNECTION_FAILED);
  EXPECT_EQ(established.connection, HANDLE{});
  EXPECT_EQ(established.tookMs, 0);
  EXPECT_EQ(script::OpenPlannerRequests(), 0);
  EXPECT_FALSE(EntryConnected(u"GPRS"));
  // A search backwards from position 0 can match only at the very start, so this checks the
  // prefix.
  EXPECT_EQ(said.rfind("wenlox: cannot connect: ", 0), 0u) << said;
  EXPECT_NE(said.find(GetParam().said), std::string::npos) << said;
  // The first line break must be the last character. With no output both sides would be npos, a
  // case that the prefix check above catches.
  EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line";
}

// Shared by the rows without a setting and with an empty one, which must read alike: both fall
// back to the entry Internet, which this phonebook lacks.
constexpr char kNoSetting[] =
    "the phonebook has no entry Internet; with no \"Internet\"=\"<interface>\" under "
    "[HKEY_LOCAL_MACHINE\\Comm\\Planner] in ";

INSTANTIATE_TEST_SUITE_P(
    Cases, EstablishFailsAtOnce,
    testing::Values(
        FailAtOnceCase{"no setting", nullptr, true, kNoSetting},
        FailAtOnceCase{"unknown entry", u"Office", true,
                       "the phonebook has no entry Office; [HKEY_LOCAL_MACHINE\\Comm\\Planner] "
                       "\"Internet\" in "},
        FailAtOnceCase{"entry differs in case", u"gprs", true, "the phonebook has no entry gprs; "},
        FailAtOnceCase{"empty setting", u"", true, kNoSetting},
        FailAtOnceCase{"no destination network", u"GPRS", false,
                       "the request names no network that the planner knows"}),
    tests::RowName{});

TEST_F(ConnectionPlanner, AWrongRecordSizeIsRefused) {
  harness::SetPlannerInternetEntry(u"GPRS");
  script::AddEntry(u"GPRS");
  PLANNER_CONNECTION_INFO request = InternetRequest();
  // Setting and entry are in order, so the size is the only ground for refusing.
  request.size = 60;
  EXPECT_NE(Establish(request).result, S_OK);
  EXPECT_FALSE(EntryConnected(u"GPRS"));
}

// While establish holds the thread, nothing reaches any window: the posted
// message and the timer wait until the thread asks for messages again.
TEST_F(ConnectionPlanner, EstablishHoldsTheThreadWithoutDispatching) {
  harness::SetPlannerInternetEntry(u"GPRS");
  script::AddEntry(u"GPRS");
  script::ScriptEstablish({.delayMs = 25000, .comesUp = true});
  // A window procedure is a plain function pointer, so the lambda cannot capture. It can reach a
  // static, which is set to 0 again below because its initialiser runs only once per process.
  static int delivered = 0;
  delivered = 0;
  WNDCLASSW probe{};
  probe.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == WM_TIMER || message == WM_USER) ++delivered;
    return DefWindowProcW(window, message, wParam, lParam);
  };
  probe.hInstance = device_.instance();
  probe.lpszClassName = u"PlannerProbe";
  RegisterClassW(&probe);
  const HWND window = CreateWindowExW(0, u"PlannerProbe", u"", WS_POPUP, 0, 0, 10, 10, HWND{},
                                      HMENU{}, device_.instance(), nullptr);
  // Falls due at 10 s and 20 s, twice within the 25 s that establishing takes.
  SetTimer(window, 1, 10000, nullptr);
  PostMessageW(window, WM_USER, 0, 0);

  EXPECT_EQ(Establish(InternetRequest()).tookMs, 25000);
  EXPECT_EQ(delivered, 0);

  MSG message{};
  int timers = 0;
  // PeekMessageW answers false once the queue is empty, so the loop ends where GetMessageW would
  // wait.
  while (PeekMessageW(&message, HWND{}, 0, 0, PM_REMOVE)) {
    if (message.message == WM_TIMER) ++timers;
    DispatchMessageW(&message);
  }
  // The ticks of 10 s and 20 s fold into one pending WM_TIMER, which with the one WM_USER makes 2.
  EXPECT_EQ(delivered, 2) << "the posted message and one tick, not two";
  EXPECT_EQ(timers, 1);
}

TEST_F(ConnectionPlanner, ReleaseEndsTheRequestOnce) {
  harness::SetPlannerInternetEntry(u"GPRS");
  script::AddEntry(u"GPRS");
  const Established established = Establish(InternetRequest());
  EXPECT_EQ(PlannerRelease(established.connection, PLANNER_CACHE_NONE), S_OK);
  EXPECT_EQ(script::OpenPlannerRequests(), 0);
  // The handle is spent after the first release. The second fails, yet the provider counts it,
  // hence 2 calls below.
  EXPECT_NE(PlannerRelease(established.connection, PLANNER_CACHE_NONE), S_OK);
  EXPECT_EQ(script::ReleaseCalls(), 2);
  EXPECT_TRUE(EntryConnected(u"GPRS")) << "releasing leaves the link to whoever else uses it";
}

}  // namespace
