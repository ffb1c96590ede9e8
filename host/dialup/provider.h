// The backend behind the dial-up calls: where active connections, their
// state and counts, and the phonebook come from.
//
// The dial-up calls (host/dialup/ras_calls.cpp) check the caller's records and
// copy; a provider only answers. Two providers: the Linux interfaces
// (host/dialup/linux_provider.cpp) and the test's script (host/dialup/script.cpp).
// Everything runs on the program's one thread.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/ras.h"
#include "platform/types.h"

namespace host::dialup {

// A name as the phonebook holds it: at most 20 units and a terminating zero.
struct EntryName {
  WCHAR units[RAS_MaxEntryName + 1];
};

struct ActiveLink {
  DWORD handle;  // nonzero; stays the same while the connection stays up
  EntryName entry;
};

struct LinkCounts {
  DWORD sent;      // bytes since the link came up, cut to 32 bits
  DWORD received;  // likewise
};

// What the connection planner's request to bring up an entry did.
struct EntryStart {
  bool started = false;    // the entry is up, or coming up
  bool broughtUp = false;  // it was down, and this request brings it up
  std::string why;         // when not started: why not, in words for the user
};

inline EntryStart EntryStarted(bool broughtUp) { return EntryStart{true, broughtUp, {}}; }
inline EntryStart EntryRefused(std::string why) { return EntryStart{false, false, std::move(why)}; }

class Provider {
 public:
  virtual ~Provider() = default;

  // Replaces `*links` with the active connections, in the provider's order.
  // Reuses the vector's storage. Answers ERROR_SUCCESS or why it failed.
  virtual DWORD ActiveLinks(std::vector<ActiveLink>* links) = 0;
  // RASCS_Connected while the connection runs, another state while it is
  // being set up. A handle not active any more: ERROR_INVALID_HANDLE.
  virtual DWORD LinkState(DWORD handle, RASCONNSTATE* state) = 0;
  virtual DWORD Counts(DWORD handle, LinkCounts* counts) = 0;
  // Replaces `*entries` with the phonebook's entries, in order, storage
  // reused.
  virtual DWORD Entries(std::vector<EntryName>* entries) = 0;
  // Drops the connection. A handle not active: ERROR_INVALID_HANDLE.
  virtual DWORD HangUp(DWORD handle) = 0;

  // For the connection planner. Starts bringing up the entry unless it is
  // up already; not for an unknown entry or one that cannot be brought up.
  virtual EntryStart StartEntry(const EntryName& entry) = 0;
  // Takes down an entry that StartEntry brought up and that never ran.
  virtual void StopEntry(const EntryName& entry) = 0;
  // True once a connection of the entry is up and running.
  virtual bool EntryRunning(const EntryName& entry) = 0;
  // Holds the thread, delivering nothing to windows, until a link may have
  // changed or the monotonic clock reaches `untilMs`; may return early.
  virtual void AwaitChange(std::int64_t untilMs) = 0;
};

// The provider the dial-up calls use now: the Linux interfaces unless a test
// switched to its script.
Provider& CurrentProvider();
void UseProvider(Provider* provider);
Provider& LinuxProvider();

// Each part back at its start; host::ResetDialup calls them.
void ResetLinuxProvider();  // closes its sockets, forgets its handles
void ResetScript();
void ResetPlanner();  // forgets every request

}  // namespace host::dialup

namespace host {
// The planner, the script and the Linux provider back at their start.
void ResetDialup();
}  // namespace host
