// The live traffic figures of the monitored connection.
#pragma once

#include "platform/ras.h"
#include "platform/types.h"

// The counter file holds the seven values, then the links that the
// counters hold part of, three values each (counter_file.h).
inline constexpr int kCounterFileValues = 7;
inline constexpr int kHeldLinks = 8;
inline constexpr int kValuesPerHeldLink = 3;
inline constexpr int kCounterFileLargestValues =
    kCounterFileValues + kHeldLinks * kValuesPerHeldLink;

struct CounterFileContent {
  int count;  // 0: nothing written
  INT values[kCounterFileLargestValues];
};

// A link of this boot whose bytes the counters hold, up to these totals of
// it: a session that follows it again counts only what it carried beyond.
struct HeldLink {
  HRASCONN link;  // 0: none
  DWORD sent;
  DWORD received;
  // Its phonebook entry, for a link followed in this run; empty for one
  // from the counter file, which does not keep it.
  WCHAR entry[RAS_MaxEntryName + 1] = {};
};

struct TrafficState {
  bool online;  // a monitored session is in progress
  // The link's totals since it came up, as last taken: the Session figures.
  // 0 outside a session and until the session's first reading is taken.
  DWORD sessionSent;
  DWORD sessionReceived;
  // The session's bytes that the day, month and all-time counters do not
  // hold yet: what its end adds to them. A session that goes on after a
  // restart holds less here than its Session figures show.
  DWORD unfoldedSent;
  DWORD unfoldedReceived;
  INT dayIn;   // KB received today, without the running session
  INT dayOut;  // KB sent today, without the running session
  INT monthIn;
  INT monthOut;
  INT totalIn;
  INT totalOut;
  INT dayStamp;                           // the day the day counters belong to
  HANDLE plannerConnection;               // the request of our own Connect; 0 for none
  HRASCONN link;                          // the link the session follows; 0 offline
  WCHAR linkEntry[RAS_MaxEntryName + 1];  // its phonebook entry
  // The link's totals that the counters held already when the session
  // began to follow it: its first reading counts what lies beyond them.
  DWORD heldSent;
  DWORD heldReceived;
  // The link's totals at its first poll, which the Session figures do not
  // show yet: the next poll, the session's end, a new link and a snapshot
  // take them.
  bool firstReadingPending;
  DWORD firstSent;
  DWORD firstReceived;
  DWORD lastReadingTime;  // GetTickCount at the last reading, pending or taken
  // The links of this boot that the counters hold part of, the most recent
  // first, from the counter file and from the sessions of this run.
  HeldLink heldLinks[kHeldLinks];
  bool fileBehind;  // the last write of the counter file failed
  // What the counter file holds as this run last wrote it, so that a
  // snapshot of the same values is not written again.
  CounterFileContent fileContent;
};
