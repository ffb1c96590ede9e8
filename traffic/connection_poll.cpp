#include "traffic/connection_poll.h"

#include "app/app_state.h"
#include "platform/ras.h"
#include "platform/windows.h"
#include "traffic/active_connections.h"
#include "traffic/calendar.h"
#include "traffic/counter_file.h"
#include "traffic/planner_request.h"

namespace {

constexpr int kBytesPerKilobyteShift = 10;
// 2^32 bytes: what a link's count carries before it wraps.
constexpr DWORD kKilobytesPerWrap = 4194304;

// The first active connection of the target, in the order given; or none.
const RASCONN* FindTarget(const ActiveConnections& connections) {
  for (DWORD index = 0; index < connections.count; ++index) {
    if (IsTargetEntry(connections.entries[index])) return &connections.entries[index];
  }
  return nullptr;
}

void ShowOrHide(HWND displayWindow) {
  const bool shown = appState.traffic.online || appState.settings.hideOffline == 0;
  ShowWindow(displayWindow, shown ? SW_SHOW : SW_HIDE);
}

void Repaint(HWND displayWindow) {
  RECT client{};
  GetClientRect(displayWindow, &client);
  InvalidateRect(displayWindow, &client, FALSE);
}

// Counters add with the wrap of unsigned 32-bit arithmetic.
void AddKilobytes(INT* counter, DWORD kilobytes) {
  *counter = static_cast<INT>(static_cast<DWORD>(*counter) + kilobytes);
}

// Adds to the day, month and all-time counters of both directions, in the
// day and month of this moment.
void AddToCounters(DWORD receivedKb, DWORD sentKb) {
  RollCalendar();
  TrafficState& traffic = appState.traffic;
  AddKilobytes(&traffic.dayIn, receivedKb);
  AddKilobytes(&traffic.monthIn, receivedKb);
  AddKilobytes(&traffic.totalIn, receivedKb);
  AddKilobytes(&traffic.dayOut, sentKb);
  AddKilobytes(&traffic.monthOut, sentKb);
  AddKilobytes(&traffic.totalOut, sentKb);
}

// Moves the session's kilobytes into the counters and starts its byte
// counts again from 0.
void FoldSession() {
  TrafficState& traffic = appState.traffic;
  AddToCounters(traffic.sessionReceived >> kBytesPerKilobyteShift,
                traffic.sessionSent >> kBytesPerKilobyteShift);
  traffic.sessionSent = 0;
  traffic.sessionReceived = 0;
}

// The session follows `link` from here, whose totals the counters hold up
// to `sent` and `received` already. Its first reading is not used: the next
// one counts what the link carried beyond these totals.
void FollowLink(HRASCONN link, DWORD sent, DWORD received) {
  TrafficState& traffic = appState.traffic;
  traffic.link = link;
  traffic.linkSent = sent;
  traffic.linkReceived = received;
  traffic.sessionSent = 0;
  traffic.sessionReceived = 0;
  traffic.firstReadingPending = false;
}

// Keeps the first reading of the link just followed for the next poll.
void KeepFirstReading(const RAS_STATS& statistics) {
  TrafficState& traffic = appState.traffic;
  traffic.firstReadingPending = true;
  traffic.firstSent = statistics.dwBytesXmited;
  traffic.firstReceived = statistics.dwBytesRcved;
}

// A session starts. When it is the one that the counter file was written
// during, and its link's totals have not gone below the file's, it counts
// only what the link carried beyond them; otherwise everything since the
// link came up.
void StartSession(HRASCONN link, const RAS_STATS& statistics) {
  TrafficState& traffic = appState.traffic;
  traffic.online = true;
  const SavedSession saved = traffic.savedSession;
  traffic.savedSession = SavedSession{};
  const bool resumes = saved.link == link && statistics.dwBytesXmited >= saved.sent &&
                       statistics.dwBytesRcved >= saved.received;
  FollowLink(link, resumes ? saved.sent : 0, resumes ? saved.received : 0);
  KeepFirstReading(statistics);
}

// One direction's new total: what the link carried since the last reading
// joins the session's bytes. A total below the last one wrapped at 2^32 in
// between. Answers whether the session's bytes passed 2^32 and wrapped.
bool Advance(DWORD reading, DWORD* linkTotal, DWORD* sessionBytes) {
  const DWORD before = *sessionBytes;
  *sessionBytes += reading - *linkTotal;
  *linkTotal = reading;
  return *sessionBytes < before;
}

// 2^32 bytes of a direction whose session count wrapped go to the counters
// at once, as 4,194,304 KB; the other direction is not touched.
void TakeLinkTotals(const RAS_STATS& statistics) {
  TrafficState& traffic = appState.traffic;
  if (traffic.firstReadingPending) {
    // Up to the first reading the link carried less than 2^32 bytes beyond
    // the totals followed (the session started at or below it), so the
    // session's count, still 0, cannot wrap here.
    traffic.firstReadingPending = false;
    Advance(traffic.firstSent, &traffic.linkSent, &traffic.sessionSent);
    Advance(traffic.firstReceived, &traffic.linkReceived, &traffic.sessionReceived);
  }
  const bool sentWrapped =
      Advance(statistics.dwBytesXmited, &traffic.linkSent, &traffic.sessionSent);
  const bool receivedWrapped =
      Advance(statistics.dwBytesRcved, &traffic.linkReceived, &traffic.sessionReceived);
  if (!sentWrapped && !receivedWrapped) return;
  AddToCounters(receivedWrapped ? kKilobytesPerWrap : 0, sentWrapped ? kKilobytesPerWrap : 0);
}

// A connected target starts the session, or advances it once it runs. A
// new handle is a new link of the target's entry, up since the last poll:
// the old link's share is folded and written, and the new link counts from
// its start, as the session's first link does.
void FollowSession(HRASCONN link) {
  RAS_STATS statistics{};
  statistics.dwSize = sizeof(statistics);
  if (RasGetLinkStatistics(link, 0, &statistics) != ERROR_SUCCESS) return;
  TrafficState& traffic = appState.traffic;
  if (!traffic.online) {
    StartSession(link, statistics);
    return;
  }
  if (link != traffic.link) {
    FoldSession();
    FollowLink(link, 0, 0);
    KeepFirstReading(statistics);
    SaveCounterSnapshot();
    return;
  }
  TakeLinkTotals(statistics);
}

}  // namespace

void PollConnection(HWND displayWindow) {
  ActiveConnections connections;
  if (!EnumerateActiveConnections(&connections)) return;

  const RASCONN* target = FindTarget(connections);
  if (target == nullptr) {
    EndSession();
    ShowOrHide(displayWindow);
    Repaint(displayWindow);
    return;
  }

  RASCONNSTATUS status{};
  status.dwSize = sizeof(status);
  if (RasGetConnectStatus(target->hrasconn, &status) != ERROR_SUCCESS) return;

  if (status.rasconnstate == RASCS_Connected) {
    FollowSession(target->hrasconn);
    Repaint(displayWindow);
    ShowOrHide(displayWindow);
    return;
  }
  ShowOrHide(displayWindow);
  Repaint(displayWindow);
}

void EndSession() {
  TrafficState& traffic = appState.traffic;
  if (!traffic.online) return;
  traffic.online = false;
  ReleasePlannerRequest();
  FoldSession();
  FollowLink(HRASCONN{}, 0, 0);
  SaveCounterSnapshot();
}
