// Connecting through the connection planner and hanging up the target.
#pragma once

#include "platform/types.h"

// The bubble's Connect/Disconnect button and the menu's first item: closes
// the bubble, then hangs up the target while a session runs and asks for an
// Internet connection otherwise. What came of it shows at the next poll.
void ToggleConnection();
// Asks the connection planner for the network that `url` maps to and waits,
// blocking the thread for up to 30 seconds, until the connection is made or
// fails. The request of an earlier Connect is released first; the new one
// is kept in appState.traffic.plannerConnection until the session ends, the
// program ends or the next Connect, and one that failed or timed out is
// released at once, so that the planner holds no link up for a request that
// has ended. Whether the planner's connection is the target, the next poll
// sees. ToggleConnection calls it with "http://www.example.com/".
void ConnectInternet(LPCWSTR url);
// Hangs up every active connection whose entry is the target (IsTargetEntry);
// nothing when the active connections cannot be listed. The session goes on
// until the next poll finds the target gone and ends it.
void DisconnectTarget();
