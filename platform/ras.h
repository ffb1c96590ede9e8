// Dial-up networking: the active connections, their state and link
// statistics, the phonebook's entries, and hanging up.
//
// Every call answers 0 on success or an error code. The caller zero-fills
// each record and sets its size field; a wrong size fails with
// ERROR_INVALID_SIZE, a list too small for the answer with
// ERROR_BUFFER_TOO_SMALL, an unknown connection with ERROR_INVALID_HANDLE.
#pragma once

#include <cstdint>

#include "platform/types.h"

// An active dial-up connection; valid while the connection stays up.
enum HRASCONN : std::uint32_t {};

inline constexpr int RAS_MaxEntryName = 20;
inline constexpr int RAS_MaxDeviceType = 16;
inline constexpr int RAS_MaxDeviceName = 128;

struct RASCONN {
  DWORD dwSize;
  HRASCONN hrasconn;
  WCHAR szEntryName[RAS_MaxEntryName + 1];  // the phonebook entry it was dialled from
};
static_assert(sizeof(RASCONN) == 52, "the device's active-connection record is 52 bytes");

// Connection states: below RASCS_Connected the link is still being set up.
using RASCONNSTATE = DWORD;
inline constexpr RASCONNSTATE RASCS_OpenPort = 0;
inline constexpr RASCONNSTATE RASCS_Connected = 0x2000;
inline constexpr RASCONNSTATE RASCS_Disconnected = 0x2001;

struct RASCONNSTATUS {
  DWORD dwSize;
  RASCONNSTATE rasconnstate;
  DWORD dwError;  // why the link failed, when it did
  WCHAR szDeviceType[RAS_MaxDeviceType + 1];
  WCHAR szDeviceName[RAS_MaxDeviceName + 1];
};
static_assert(sizeof(RASCONNSTATUS) == 304, "the device's status record is 304 bytes");

// Counts since the link came up; each wraps at 2^32.
struct RAS_STATS {
  DWORD dwSize;
  DWORD dwBytesXmited;  // bytes sent
  DWORD dwBytesRcved;   // bytes received
  DWORD dwFramesXmited;
  DWORD dwFramesRcved;
  DWORD dwCrcErr;
  DWORD dwTimeoutErr;
  DWORD dwAlignmentErr;
  DWORD dwHardwareOverrunErr;
  DWORD dwFramingErr;
  DWORD dwBufferOverrunErr;
  DWORD dwCompressionRatioIn;
  DWORD dwCompressionRatioOut;
  DWORD dwBps;
  DWORD dwConnectDuration;  // milliseconds
};
static_assert(sizeof(RAS_STATS) == 60, "the device's link statistics record is 60 bytes");

struct RASENTRYNAME {
  DWORD dwSize;
  WCHAR szEntryName[RAS_MaxEntryName + 1];
};
static_assert(sizeof(RASENTRYNAME) == 48, "the device's phonebook entry record is 48 bytes");

// Fills `connections` (whose first entry's dwSize is 52; `*byteSize` bytes
// long) with the active connections and sets `*count`. When they do not fit,
// fails with ERROR_BUFFER_TOO_SMALL and sets `*byteSize` and `*count` to what
// is needed.
DWORD RasEnumConnections(RASCONN* connections, DWORD* byteSize, DWORD* count);
DWORD RasGetConnectStatus(HRASCONN connection, RASCONNSTATUS* status);
// `subEntry` 0 means the whole connection.
DWORD RasGetLinkStatistics(HRASCONN connection, DWORD subEntry, RAS_STATS* statistics);
// Lists the phonebook's entries. `reserved` and `phonebook` are null for the
// default phonebook. With no list, or one too small, fails with
// ERROR_BUFFER_TOO_SMALL and sets `*byteSize` and `*count` to what is needed.
DWORD RasEnumEntries(LPCWSTR reserved, LPCWSTR phonebook, RASENTRYNAME* entries, DWORD* byteSize,
                     DWORD* count);
DWORD RasHangUp(HRASCONN connection);
