/*
 * Builds the start state and restores it; a reset releases the connection list before the
 * assignment overwrites it.
 */
#include "app/app_state.h"

namespace {

AppState StartState() {
  AppState start{};
  start.settings = DefaultSettings();
  start.editLine = 1;
  start.editOnline = 1;
  return start;
}

}  // namespace

AppState appState = StartState();

void ResetAppState() {
  ReleaseConnectionList();
  appState = StartState();
}
