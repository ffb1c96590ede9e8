// The live traffic figures of the monitored connection.
#pragma once

#include "platform/types.h"

struct TrafficState {
  bool online;            // a monitored session is in progress
  DWORD sessionSent;      // bytes, the link's running total as last read
  DWORD sessionReceived;  // bytes, likewise
  INT dayIn;              // KB received today, without the running session
  INT dayOut;             // KB sent today, without the running session
  INT monthIn;
  INT monthOut;
  INT totalIn;
  INT totalOut;
  INT dayStamp;              // the day the day counters belong to
  HANDLE plannerConnection;  // the request of our own Connect; 0 for none
};
