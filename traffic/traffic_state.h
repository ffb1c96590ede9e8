// The live traffic figures of the monitored connection.
#pragma once

#include "platform/ras.h"
#include "platform/types.h"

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
  SavedSession savedSession;  // from the counter file, until a session starts
  bool fileBehind;            // the last write of the counter file failed
};
