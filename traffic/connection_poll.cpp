#include "traffic/connection_poll.h"

#include "app/app_state.h"
#include "plan/plan.h"
#include "platform/ras.h"
#include "platform/windows.h"
#include "traffic/active_connections.h"
#include "traffic/counter_file.h"
#include "traffic/planner_request.h"
#include "traffic/session_link.h"

namespace {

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

// A connected target starts the session, or advances it once it runs. A
// new handle is a new link of the target's entry, up since the last poll:
// the old link's share is folded and written, and the new link counts from
// its start, as the session's first link does.
void FollowSession(const RASCONN& link) {
  RAS_STATS statistics{};
  statistics.dwSize = sizeof(statistics);
  if (RasGetLinkStatistics(link.hrasconn, 0, &statistics) != ERROR_SUCCESS) return;
  TrafficState& traffic = appState.traffic;
  if (!traffic.online) {
    // A session that begins after a cycle's start counts in the new cycle.
    RollCycleNow();
    traffic.online = true;
    FollowLink(link, statistics);
    return;
  }
  if (link.hrasconn != traffic.link) {
    FoldSession();
    FollowLink(link, statistics);
    SaveCounterSnapshot();
    return;
  }
  TakeReading(statistics);
  // A cycle that begins while the session runs splits it here.
  RollCycleNow();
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
    FollowSession(*target);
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
  SaveCounterSnapshot();
}
