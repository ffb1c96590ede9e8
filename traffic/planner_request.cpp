/*
 * Releases the stored planner handle and clears it, so a repeated call does nothing.
 */
#include "traffic/planner_request.h"

#include "app/app_state.h"
#include "platform/planner.h"

void ReleasePlannerRequest() {
  HANDLE& request = appState.traffic.plannerConnection;
  if (request == HANDLE{}) return;
  PlannerRelease(request, PLANNER_CACHE_NONE);
  request = HANDLE{};
}
