/*
 * Zeroes the accumulators in the shared state before saving, because the snapshot is computed from
 * those same fields.
 */
#include "traffic/counter_reset.h"

#include "app/app_state.h"
#include "traffic/counter_file.h"

void ResetCounters() {
  TrafficState& traffic = appState.traffic;
  traffic.dayIn = 0;
  traffic.dayOut = 0;
  traffic.monthIn = 0;
  traffic.monthOut = 0;
  traffic.totalIn = 0;
  traffic.totalOut = 0;
  SaveCounterSnapshot();
}
