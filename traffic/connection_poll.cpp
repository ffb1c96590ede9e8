#include "traffic/connection_poll.h"

#include "app/app_state.h"
#include "platform/planner.h"
#include "platform/ras.h"
#include "platform/windows.h"
#include "traffic/active_connections.h"
#include "traffic/counter_file.h"

namespace {

constexpr int kBytesPerKilobyteShift = 10;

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

// Moves the session's kilobytes into the day, month and all-time counters
// and starts the session's byte counts again from 0.
void FoldSession() {
  TrafficState& traffic = appState.traffic;
  const DWORD receivedKb = traffic.sessionReceived >> kBytesPerKilobyteShift;
  const DWORD sentKb = traffic.sessionSent >> kBytesPerKilobyteShift;
  AddKilobytes(&traffic.dayIn, receivedKb);
  AddKilobytes(&traffic.monthIn, receivedKb);
  AddKilobytes(&traffic.totalIn, receivedKb);
  AddKilobytes(&traffic.dayOut, sentKb);
  AddKilobytes(&traffic.monthOut, sentKb);
  AddKilobytes(&traffic.totalOut, sentKb);
  traffic.sessionSent = 0;
  traffic.sessionReceived = 0;
}

// The link's running totals become the session's. Totals smaller than the
// last reading mean the link came up anew, or a counter wrapped, since the
// last poll: what the session counted so far is kept by folding it first.
void TakeLinkTotals(const RAS_STATS& statistics) {
  TrafficState& traffic = appState.traffic;
  if (statistics.dwBytesXmited < traffic.sessionSent ||
      statistics.dwBytesRcved < traffic.sessionReceived) {
    FoldSession();
    WriteCounters();
  }
  traffic.sessionSent = statistics.dwBytesXmited;
  traffic.sessionReceived = statistics.dwBytesRcved;
}

// A connected target starts the session, or advances it once it runs. The
// first reading of a session is not used: the next one gives the totals.
void FollowSession(HRASCONN link) {
  RAS_STATS statistics{};
  statistics.dwSize = sizeof(statistics);
  if (RasGetLinkStatistics(link, 0, &statistics) != ERROR_SUCCESS) return;
  TrafficState& traffic = appState.traffic;
  if (traffic.online) {
    TakeLinkTotals(statistics);
    return;
  }
  traffic.online = true;
  traffic.sessionSent = 0;
  traffic.sessionReceived = 0;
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
  if (traffic.plannerConnection != HANDLE{}) {
    PlannerRelease(traffic.plannerConnection, PLANNER_CACHE_NONE);
  }
  FoldSession();
  traffic.plannerConnection = HANDLE{};
  WriteCounters();
}
