// Scripted dial-up for tests: the phonebook, the active connections with
// their states and byte counts, and failures of any call, as the test sets
// them; and what the program did with them.
//
// UseScriptedDialup switches the dial-up calls from the Linux interfaces to
// the script; host::PowerOff switches back and forgets the script.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/ras.h"
#include "platform/types.h"

namespace host::dialup_script {

void UseScriptedDialup();

// A phonebook entry, listed after those added before it.
void AddEntry(std::u16string_view name);

// A new active connection of the entry (added to the phonebook if it is not
// there), listed after the connections made before it. Names longer than
// 20 units are cut.
HRASCONN Connect(std::u16string_view entry, RASCONNSTATE state = RASCS_Connected, DWORD sent = 0,
                 DWORD received = 0);
void SetState(HRASCONN connection, RASCONNSTATE state);
void SetCounts(HRASCONN connection, DWORD sent, DWORD received);
// The connection is no longer active; its handle is unknown from now on.
void Drop(HRASCONN connection);

// Runs `action` at the start of every later RasEnumConnections, before the
// connections are listed: connections that it makes come up between the
// caller's calls. An empty action ends it.
void BeforeEachEnumeration(std::function<void()> action);

// Every later call of this kind answers `error` until it is set to 0.
enum class Call { EnumConnections, ConnectStatus, LinkStatistics, EnumEntries, HangUp };
void FailCall(Call call, DWORD error);

// Connections hung up through RasHangUp, in order (each is dropped too).
const std::vector<HRASCONN>& HungUp();

// What the connection planner's establish does with the entry it brings up:
// after `delayMs` of virtual time a connection of it comes up connected;
// unless `comesUp` is false, when one is active at once and never connected,
// as an interface without its carrier. A connection that the planner
// brought up goes when its time runs out first.
struct EstablishScript {
  std::int64_t delayMs = 0;
  bool comesUp = true;
};
void ScriptEstablish(const EstablishScript& script);

// Calls of the connection planner seen since the boot.
int EstablishCalls();
int ReleaseCalls();
// The cache value that each release was given, in order.
const std::vector<LONG>& ReleaseCacheValues();
// Requests established and not yet released.
int OpenPlannerRequests();

}  // namespace host::dialup_script
