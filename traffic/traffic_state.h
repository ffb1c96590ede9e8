// The live traffic figures of the monitored connection.
#pragma once

#include "platform/ras.h"
#include "platform/types.h"

// The values of one write of the counter file (counter_file.h): the seven
// alone, or while a session runs ten.
inline constexpr int kCounterFileValues = 7;
inline constexpr int kCounterFileSessionValues = 10;

struct CounterFileContent {
  int count;  // 0: nothing written
  INT values[kCounterFileSessionValues];
};

// The session that the counter file says was running when it was written:
// its link, and the link's totals that the file's figures already hold.
struct SavedSession {
  HRASCONN link;  // 0: the file names no session
  DWORD sent;
  DWORD received;
};

struct TrafficState {
  bool online;  // a monitored session is in progress
  // Bytes the session counts: the link's totals since it came up, less what
  // the counters held of them already when the session began (a run of the
  // program that was stopped while the link stayed up).
  DWORD sessionSent;
  DWORD sessionReceived;
  INT dayIn;   // KB received today, without the running session
  INT dayOut;  // KB sent today, without the running session
  INT monthIn;
  INT monthOut;
  INT totalIn;
  INT totalOut;
  INT dayStamp;              // the day the day counters belong to
  HANDLE plannerConnection;  // the request of our own Connect; 0 for none
  // The link the session follows and its totals as last read; 0 offline.
  HRASCONN link;
  DWORD linkSent;
  DWORD linkReceived;
  // The link's totals at the session's (or the new link's) first poll,
  // which the session does not count yet: the next reading counts through
  // them, so that a count that wraps after the first poll is seen.
  bool firstReadingPending;
  DWORD firstSent;
  DWORD firstReceived;
  SavedSession savedSession;  // from the counter file, until a session starts
  bool fileBehind;            // the last write of the counter file failed
  // What the counter file holds as this run last wrote it, so that a
  // snapshot of the same values is not written again.
  CounterFileContent fileContent;
};
