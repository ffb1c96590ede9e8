// The connection planner: it picks and brings up a connection that reaches a
// destination network, on behalf of whoever asks, and keeps it while the
// request lasts. Its three calls are named here by what they do.
#pragma once

#include "platform/shell.h"
#include "platform/types.h"

using HRESULT = LONG;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);

// The request record of an establish call.
struct PLANNER_CONNECTION_INFO {
  DWORD size;
  DWORD parameterMask;  // which optional fields below are valid
  DWORD flags;
  DWORD priority;
  BOOL exclusive;
  BOOL disabled;
  GUID destinationNetwork;
  HWND notifyWindow;  // status changes are posted here when set
  UINT notifyMessage;
  DWORD notifyParam;
  DWORD maximumCost;
  DWORD minimumReceiveBandwidth;
  DWORD maximumLatency;
};
static_assert(sizeof(PLANNER_CONNECTION_INFO) == 64,
              "the device's connection request record is 64 bytes");

inline constexpr DWORD PLANNER_PARAM_DESTINATION_NETWORK = 0x1;
inline constexpr DWORD PLANNER_PRIORITY_USER_INTERACTIVE = 0x8000;
// Release: end the request and keep nothing of the connection for later.
inline constexpr LONG PLANNER_CACHE_NONE = 0;

// Status words of an establish call.
inline constexpr DWORD PLANNER_STATUS_UNKNOWN = 0x00;
inline constexpr DWORD PLANNER_STATUS_CONNECTED = 0x10;
inline constexpr DWORD PLANNER_STATUS_CONNECTION_FAILED = 0x21;
inline constexpr DWORD PLANNER_STATUS_TIMED_OUT = 0x22;

// The one destination network the planner knows: the Internet.
inline constexpr GUID PLANNER_NETWORK_INTERNET = {
    0x5E1C7A40, 0x93B2, 0x4D6F, {0x8A, 0x15, 0x2C, 0x7E, 0x60, 0xD3, 0x9B, 0x41}};

// Writes the destination network that serves `url` to `*network`; `index`,
// when not null, receives its position in the planner's list.
HRESULT PlannerMapUrl(LPCWSTR url, GUID* network, DWORD* index);
// Brings up a connection to the record's destination network and returns
// when it is up, has failed or `timeoutMs` has passed; the thread is blocked
// meanwhile. `*connection` names the request until it is released.
HRESULT PlannerEstablishSync(const PLANNER_CONNECTION_INFO* info, HANDLE* connection,
                             DWORD timeoutMs, DWORD* status);
HRESULT PlannerRelease(HANDLE connection, LONG cache);
