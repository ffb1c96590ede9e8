// The poll of the target connection and the session it follows.
#pragma once

#include "platform/types.h"

// Looks for the target among the active dial-up connections and starts,
// follows or ends the session from what it finds, then shows or hides the
// display and has all of it repainted without erasing. The display window
// calls it when it is created and at every tick of its timer, after the
// calendar check of every fifth tick. Reads the settings' target and
// hideOffline; changes appState.traffic and, through the session, the
// counters and the counter file. By what it finds:
// - the list of active connections cannot be had (more than 20 of them
//   included): nothing changes, and nothing is shown, hidden or repainted;
// - no active connection is the target (IsTargetEntry; the first that is
//   wins): EndSession;
// - the target's state cannot be read: nothing changes, and nothing is
//   shown, hidden or repainted, so that the next poll decides;
// - the target is connected and its link statistics are read: offline, the
//   session starts and follows its link from these totals, which the next
//   poll takes (session_link.h); on the link it follows, the reading
//   advances the session; on a new handle, a new link of the entry up since
//   the last poll, the old link's share is folded and the counter file
//   written, and the session follows the new link from its start;
//   statistics that cannot be read change nothing of the session;
// - any other state (being set up, going down): the session neither starts
//   nor ends.
// The display is shown while a session runs or while hideOffline is 0, and
// hidden otherwise.
void PollConnection(HWND displayWindow);

// Ends the running session, if there is one: `online` becomes false, the
// planner's request of our own Connect is released, the session's whole
// kilobytes go into the day, month and all-time counters (the calendar
// rolled first) with its link held at what they now hold of it, and the
// counter file is written as SaveCounterSnapshot writes it. PollConnection
// calls it when the target is gone.
void EndSession();
