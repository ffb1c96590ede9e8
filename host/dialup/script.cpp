// The scripted dial-up provider.
#include "host/dialup/script.h"

#include <algorithm>
#include <array>
#include <utility>

#include "host/dialup/provider.h"
#include "host/system/clock.h"
#include "host/system/event_source.h"
#include "host/system/utf8.h"

namespace host::dialup_script {

namespace {

using dialup::ActiveLink;
using dialup::EntryName;
using dialup::LinkCounts;

// One active connection. More than one may name the same entry, since Connect doesn't look for an
// earlier one; only the handle tells them apart.
struct Connection {
  DWORD handle;
  EntryName entry;
  RASCONNSTATE state;
  DWORD sent;
  DWORD received;
};

EntryName NameOf(std::u16string_view text) {
  // The zeroed array supplies the terminator: of a 25-unit name the first 20 are copied and
  // units[20] stays 0.
  EntryName name{};
  std::copy_n(text.begin(), std::min<std::size_t>(text.size(), RAS_MaxEntryName), name.units);
  return name;
}

bool SameEntry(const EntryName& left, const EntryName& right) {
  // Compares up to the first zero, case included.
  return std::u16string_view(left.units) == std::u16string_view(right.units);
}

// An entry the planner is bringing up, and when it will be up.
struct BringUp {
  EntryName entry;
  // A point on the monotonic clock, not a delay.
  std::int64_t dueMs;
};

// The single instance behind both sides: the free functions below write its lists, and the
// overrides answer the dial-up calls from them.
class Script final : public dialup::Provider {
 public:
  std::vector<EntryName> entries;
  std::vector<Connection> connections;
  std::vector<BringUp> comingUp;
  // Indexed by the value of Call, so its size must match the number of enumerators there. Zero
  // means the call isn't made to fail.
  std::array<DWORD, 5> failures{};
  std::vector<HRASCONN> hungUp;
  EstablishScript establish;
  std::function<void()> beforeEnumeration;
  // Starts above zero because an active link's handle must be nonzero. Handles aren't reused after
  // a Drop.
  DWORD nextHandle = 0x100;

  DWORD Failure(Call call) const { return failures[static_cast<std::size_t>(call)]; }

  // The pointer goes into the vector, so it is good only until a connection is added or dropped.
  Connection* Find(DWORD handle) {
    const auto found =
        std::find_if(connections.begin(), connections.end(),
                     [handle](const Connection& each) { return each.handle == handle; });
    return found == connections.end() ? nullptr : &*found;
  }

  bool HasEntry(const EntryName& name) const {
    return std::any_of(entries.begin(), entries.end(),
                       [&name](const EntryName& each) { return SameEntry(each, name); });
  }

  const Connection* ConnectionOf(const EntryName& name) const {
    const auto found =
        std::find_if(connections.begin(), connections.end(),
                     [&name](const Connection& each) { return SameEntry(each.entry, name); });
    return found == connections.end() ? nullptr : &*found;
  }

  DWORD ActiveLinks(std::vector<ActiveLink>* links) override {
    links->clear();
    // The action and the due bring-ups come before the failure check, so they take effect even
    // when the enumeration then answers an error with an empty list.
    if (beforeEnumeration) beforeEnumeration();
    BringUpDue();
    if (const DWORD error = Failure(Call::EnumConnections)) return error;
    for (const Connection& connection : connections) {
      links->push_back(ActiveLink{connection.handle, connection.entry});
    }
    return ERROR_SUCCESS;
  }

  DWORD LinkState(DWORD handle, RASCONNSTATE* state) override {
    // A scripted failure wins over the handle check, so an unknown handle also gets the scripted
    // error.
    if (const DWORD error = Failure(Call::ConnectStatus)) return error;
    const Connection* connection = Find(handle);
    if (connection == nullptr) return ERROR_INVALID_HANDLE;
    *state = connection->state;
    return ERROR_SUCCESS;
  }

  DWORD Counts(DWORD handle, LinkCounts* counts) override {
    if (const DWORD error = Failure(Call::LinkStatistics)) return error;
    const Connection* connection = Find(handle);
    if (connection == nullptr) return ERROR_INVALID_HANDLE;
    *counts = LinkCounts{connection->sent, connection->received};
    return ERROR_SUCCESS;
  }

  DWORD Entries(std::vector<EntryName>* names) override {
    names->clear();
    if (const DWORD error = Failure(Call::EnumEntries)) return error;
    names->assign(entries.begin(), entries.end());
    return ERROR_SUCCESS;
  }

  DWORD HangUp(DWORD handle) override {
    // A call made to fail leaves the connection active and out of the hungUp list.
    if (const DWORD error = Failure(Call::HangUp)) return error;
    if (Find(handle) == nullptr) return ERROR_INVALID_HANDLE;
    hungUp.push_back(static_cast<HRASCONN>(handle));
    Drop(static_cast<HRASCONN>(handle));
    return ERROR_SUCCESS;
  }

  // An entry that never comes up is active at once and never connected, as
  // an interface without a carrier.
  dialup::EntryStart StartEntry(const EntryName& entry) override {
    if (!HasEntry(entry)) {
      return dialup::EntryRefused("the phonebook has no entry " + ToUtf8(entry.units));
    }
    // A connection in whatever state counts as already up. Answering false here keeps the planner
    // from stopping an entry it did not bring up.
    if (ConnectionOf(entry) != nullptr) return dialup::EntryStarted(false);
    if (!establish.comesUp) {
      Connect(entry.units, RASCS_OpenPort);
      return dialup::EntryStarted(true);
    }
    comingUp.push_back(BringUp{entry, clock::MonotonicMs() + establish.delayMs});
    // With a delay of 0 the entry is due at once, and this connects it before the call returns.
    BringUpDue();
    return dialup::EntryStarted(true);
  }

  void StopEntry(const EntryName& entry) override {
    // A pending bring-up must go too, or it would still connect after the planner had given up.
    std::erase_if(comingUp, [&entry](const BringUp& each) { return SameEntry(each.entry, entry); });
    std::erase_if(connections,
                  [&entry](const Connection& each) { return SameEntry(each.entry, entry); });
  }

  bool EntryRunning(const EntryName& entry) override {
    BringUpDue();
    const Connection* connection = ConnectionOf(entry);
    return connection != nullptr && connection->state == RASCS_Connected;
  }

  // Virtual time runs on to the next bring-up, or to `untilMs`.
  void AwaitChange(std::int64_t untilMs) override {
    // With `untilMs` 5000 and bring-ups due at 3000 and 4000, the wake time is 3000. The caller's
    // next EntryRunning then takes the due one off the list; left there, it would hold the wake
    // time in the past.
    std::int64_t wakeMs = untilMs;
    for (const BringUp& pending : comingUp) wakeMs = std::min(wakeMs, pending.dueMs);
    CurrentEventSource().Sleep(wakeMs);
  }

  // Bring-ups whose time has come make their connection, connected.
  void BringUpDue() {
    const std::int64_t now = clock::MonotonicMs();
    for (std::size_t index = 0; index < comingUp.size();) {
      if (comingUp[index].dueMs > now) {
        ++index;
        continue;
      }
      // Copied first, because the erase below destroys or overwrites the element.
      const EntryName entry = comingUp[index].entry;
      // The index stays put, since the next element moves into this place.
      comingUp.erase(comingUp.begin() + static_cast<std::ptrdiff_t>(index));
      // Two bring-ups of one entry, or a connection the test made meanwhile, still leave just one
      // connection.
      if (ConnectionOf(entry) == nullptr) Connect(entry.units);
    }
  }
};

Script& TheScript() {
  static Script script;
  return script;
}

}  // namespace

void UseScriptedDialup() { dialup::UseProvider(&TheScript()); }

void AddEntry(std::u16string_view name) {
  // Cut before the comparison, so names that share their first 20 units are one entry.
  const EntryName entry = NameOf(name);
  if (!TheScript().HasEntry(entry)) TheScript().entries.push_back(entry);
}

HRASCONN Connect(std::u16string_view entry, RASCONNSTATE state, DWORD sent, DWORD received) {
  AddEntry(entry);
  Script& script = TheScript();
  const DWORD handle = script.nextHandle++;
  script.connections.push_back(Connection{handle, NameOf(entry), state, sent, received});
  return static_cast<HRASCONN>(handle);
}

void SetState(HRASCONN connection, RASCONNSTATE state) {
  // An unknown handle is ignored.
  if (Connection* found = TheScript().Find(connection)) found->state = state;
}

void SetCounts(HRASCONN connection, DWORD sent, DWORD received) {
  if (Connection* found = TheScript().Find(connection)) {
    found->sent = sent;
    found->received = received;
  }
}

void Drop(HRASCONN connection) {
  std::erase_if(TheScript().connections,
                [connection](const Connection& each) { return each.handle == connection; });
}

void BeforeEachEnumeration(std::function<void()> action) {
  TheScript().beforeEnumeration = std::move(action);
}

void FailCall(Call call, DWORD error) {
  TheScript().failures[static_cast<std::size_t>(call)] = error;
}

const std::vector<HRASCONN>& HungUp() { return TheScript().hungUp; }

// Bring-ups already pending keep their due time; only later StartEntry calls see the change.
void ScriptEstablish(const EstablishScript& script) { TheScript().establish = script; }

}  // namespace host::dialup_script

namespace host::dialup {

void ResetScript() {
  auto& script = host::dialup_script::TheScript();
  // Assigns into the same object, so a provider pointer to it stays valid. Handles start again at
  // 0x100, so one kept from before may match a new connection.
  script = host::dialup_script::Script{};
}

}  // namespace host::dialup
