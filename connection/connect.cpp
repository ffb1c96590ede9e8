#include "connection/connect.h"

#include "app/app_state.h"
#include "platform/planner.h"
#include "platform/ras.h"
#include "platform/shell_services.h"
#include "traffic/active_connections.h"

namespace {

constexpr char16_t kConnectUrl[] = u"http://www.example.com/";
constexpr DWORD kEstablishTimeoutMs = 30000;

}  // namespace

void ToggleConnection() {
  CloseBubble();
  if (appState.traffic.online) {
    DisconnectTarget();
    return;
  }
  ConnectInternet(kConnectUrl);
}

// The planner chooses the connection; a later poll sees whether it is the
// target, so nothing of the outcome is examined here.
void ConnectInternet(LPCWSTR url) {
  PLANNER_CONNECTION_INFO request{};
  request.size = sizeof(request);
  request.parameterMask = PLANNER_PARAM_DESTINATION_NETWORK;
  request.priority = PLANNER_PRIORITY_USER_INTERACTIVE;
  PlannerMapUrl(url, &request.destinationNetwork, nullptr);
  DWORD status = 0;
  PlannerEstablishSync(&request, &appState.traffic.plannerConnection, kEstablishTimeoutMs, &status);
}

// Hangs up every active connection of the target; the next poll ends the
// session.
void DisconnectTarget() {
  ActiveConnections connections;
  if (!EnumerateActiveConnections(&connections)) return;
  for (DWORD index = 0; index < connections.count; ++index) {
    const RASCONN& entry = connections.entries[index];
    if (IsTargetEntry(entry)) RasHangUp(entry.hrasconn);
  }
}
