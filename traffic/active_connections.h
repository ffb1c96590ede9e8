// The active dial-up connections as the poll and the disconnect see them,
// and which of them is the target.
#pragma once

#include "platform/ras.h"
#include "platform/types.h"

inline constexpr DWORD kFirstListEntries = 20;

// Where the active connections are listed, one place for the poll and the
// disconnect, kept for the run: a list of 20 entries (1040 bytes), and,
// once more than 20 were active, a larger one of the size the platform
// asked for, which serves every later enumeration and only grows. Freed
// with the state (ResetAppState) and when the display window goes.
struct ConnectionList {
  RASCONN firstEntries[kFirstListEntries];
  RASCONN* largerEntries;  // LocalAlloc's block; null until 20 did not fit
  DWORD largerBytes;
  DWORD listed;  // entries that the last enumeration filled; 0 when it failed
};

// The active connections that the last enumeration listed, in the state's
// list: valid until the next enumeration.
struct ActiveConnections {
  const RASCONN* entries;
  DWORD count;  // entries filled
};

// Lists every active connection, however many there are: more than 20 are
// not a failure. The list of 20 is tried first (the larger one once it
// exists); when the platform answers that the connections need more, they
// are asked for again in a list of the size it says, a few times at most
// while more keep coming up in between. False when the enumeration fails,
// when memory for the larger list cannot be had, and when the connections
// outgrow the list at every call.
bool EnumerateActiveConnections(ActiveConnections* found);
// Frees the larger list, if one was made; the next enumeration begins with
// the list of 20 again.
void ReleaseConnectionList();
// The connection was among those that the last enumeration listed.
bool WasListedActive(HRASCONN connection);
// The entry's name equals `target` code unit by code unit, case-sensitive,
// up to and including the terminating zero.
bool IsTargetEntry(const RASCONN& entry);
