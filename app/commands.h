// Command identifiers that reach the display window as WM_COMMAND.
#pragma once

#include "platform/types.h"

inline constexpr UINT kCommandCloseBubble = 10;    // bubble button "cmd:10"
inline constexpr UINT kCommandBubbleConnect = 11;  // bubble button "cmd:11": Connect or Disconnect
inline constexpr UINT kCommandToggleHideOffline = 12;      // bubble button "cmd:12"
inline constexpr UINT kCommandClosePlanWarning = 20;       // plan warning's Close
inline constexpr UINT kCommandPlanWarningDisconnect = 21;  // plan warning's Disconnect
inline constexpr UINT kCommandExit = 32772;                // menu item Exit
inline constexpr UINT kCommandToggleConnection = 32773;    // menu item Connect/Disconnect
inline constexpr UINT kCommandQuitKey = 40000;             // Ctrl+Q; no row
inline constexpr UINT kCommandSettings = 40002;            // menu item Settings, Ctrl+A
inline constexpr UINT kCommandHistory = 40003;             // menu item History, Ctrl+H
inline constexpr UINT kCommandDataPlan = 40004;            // menu item Data plan, Ctrl+P
