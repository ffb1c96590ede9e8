// The active dial-up connections as the poll and the disconnect see them,
// and which of them is the target.
#pragma once

#include "platform/ras.h"
#include "platform/types.h"

inline constexpr DWORD kActiveConnectionEntries = 20;

// A list that lives for one poll or one disconnect: 20 entries, 1040 bytes.
struct ActiveConnections {
  RASCONN entries[kActiveConnectionEntries];
  DWORD count;  // entries filled
};

// False when the enumeration fails, more than 20 active connections included.
bool EnumerateActiveConnections(ActiveConnections* list);
// The entry's name equals `target` code unit by code unit, case-sensitive,
// up to and including the terminating zero.
bool IsTargetEntry(const RASCONN& entry);
