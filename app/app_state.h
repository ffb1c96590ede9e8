// The one process-wide state of the program.
#pragma once

#include "historypage/page_figures.h"
#include "plan/plan_state.h"
#include "platform/files.h"
#include "platform/shell.h"
#include "platform/types.h"
#include "settings/settings.h"
#include "traffic/active_connections.h"
#include "traffic/traffic_state.h"

struct AppState {
  Settings settings;
  TrafficState traffic;
  PlanState plan;  // the data plan's cycle
  // Where the poll and the disconnect list the active connections.
  ConnectionList connectionList;
  HWND mainWindow;                 // the display window, once its creation returned
  HINSTANCE instance;              // the module instance
  INT scale;                       // 2 on screens wider than 320 pixels, else 1
  FileStream* logFile;             // the diagnostic log, or none
  NOTIFYICONDATA trayRecord;       // as last filled for the tray icon
  INT tickCount;                   // timer ticks handled, wrapping after 100001
  BYTE editLine;                   // settings dialog: 1 upper line, 0 lower line
  BYTE editOnline;                 // settings dialog: 1 online choices, 0 offline
  HistoryPageFigures historyPage;  // what the history page shows while it is open
};

extern AppState appState;

// Puts the state back to its start values: zero-filled, with the settings'
// defaults, the larger connection list freed. The process starts like this;
// tests call it between runs.
void ResetAppState();
