#include "connection/connect.h"

#include "app/app_state.h"
#include "platform/planner.h"
#include "platform/ras.h"
#include "platform/shell_services.h"
#include "traffic/active_connections.h"
#include "traffic/planner_request.h"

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
// target. A request ends before the next is made, and one that failed or
// timed out ends at once, so that the planner holds no link up for us that
// we no longer asked for.
void ConnectInternet(LPCWSTR url) {
  ReleasePlannerRequest();
  PLANNER_CONNECTION_INFO request{};
  request.size = sizeof(request);
  request.parameterMask = PLANNER_PARAM_DESTINATION_NETWORK;
  request.priority = PLANNER_PRIORITY_USER_INTERACTIVE;
  PlannerMapUrl(url, &request.destinationNetwork, nullptr);
  DWORD status = 0;
  const HRESULT result = PlannerEstablishSync(&request, &appState.traffic.plannerConnection,
                                              kEstablishTimeoutMs, &status);
  if (result != S_OK) ReleasePlannerRequest();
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
