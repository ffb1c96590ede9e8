// The connection planner: every URL is served by the Internet, and the
// Internet is reached through the phonebook entry that the host's setting
// [HKEY_LOCAL_MACHINE\Comm\Planner] "Internet" names, or without it through
// the entry named Internet. What keeps a connect from being made is said on
// standard error, since the program learns nothing of it.
#include "platform/planner.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/dialup/provider.h"
#include "host/dialup/script.h"
#include "host/registry/store.h"
#include "host/system/clock.h"
#include "host/system/diagnostics.h"
#include "host/system/event_source.h"
#include "host/system/utf8.h"
#include "platform/registry.h"

namespace host::dialup {

namespace {

constexpr char16_t kPlannerKey[] = u"Comm\\Planner";
constexpr char16_t kInternetValue[] = u"Internet";

struct Request {
  HANDLE handle;
  EntryName entry;
};

struct Planner {
  std::vector<Request> requests;
  DWORD nextHandle = 1;
  int establishCalls = 0;
  std::vector<LONG> releaseCaches;  // the cache value of each release, in order
};

Planner& ThePlanner() {
  static Planner planner;
  return planner;
}

bool IsInternet(const GUID& network) {
  return std::memcmp(&network, &PLANNER_NETWORK_INTERNET, sizeof(GUID)) == 0;
}

// The entry the host's setting names; false when the setting is missing,
// not a text, empty or longer than an entry name can be.
bool ConfiguredEntry(EntryName* entry) {
  HKEY key{};
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kPlannerKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return false;
  }
  *entry = EntryName{};
  DWORD type = REG_NONE;
  DWORD size = sizeof(entry->units);
  const LONG result = RegQueryValueExW(key, kInternetValue, nullptr, &type,
                                       reinterpret_cast<BYTE*>(entry->units), &size);
  RegCloseKey(key);
  const bool terminated = entry->units[RAS_MaxEntryName] == 0;
  return result == ERROR_SUCCESS && type == REG_SZ && terminated && entry->units[0] != 0;
}

struct InternetWay {
  EntryName entry;
  bool configured;  // the host's setting names the entry
};

InternetWay WayToTheInternet() {
  InternetWay way{};
  way.configured = ConfiguredEntry(&way.entry);
  if (!way.configured) {
    way.entry = EntryName{};
    std::copy(std::begin(kInternetValue), std::end(kInternetValue), way.entry.units);
  }
  return way;
}

// Says why a connect could not be made, and where the way is set.
void SayWhyNot(const InternetWay& way, const std::string& why) {
  const std::string key = "[HKEY_LOCAL_MACHINE\\Comm\\Planner]";
  const std::string file = registry::RegistryFilePath();
  Say("cannot connect: " + why + "; " +
      (way.configured ? key + " \"Internet\" in " + file + " names " + ToUtf8(way.entry.units)
                      : "with no \"Internet\"=\"<interface>\" under " + key + " in " + file +
                            ", the planner brings up the interface named Internet"));
}

std::string DurationText(DWORD milliseconds) {
  return milliseconds % 1000 == 0 ? std::to_string(milliseconds / 1000) + " s"
                                  : std::to_string(milliseconds) + " ms";
}

// Holds the thread until the entry runs or the time is up, or the device
// is asked to end.
bool AwaitRunning(const EntryName& entry, std::int64_t deadlineMs) {
  Provider& provider = CurrentProvider();
  while (!provider.EntryRunning(entry)) {
    if (clock::MonotonicMs() >= deadlineMs || EndingAsked()) return false;
    provider.AwaitChange(deadlineMs);
  }
  return true;
}

// An entry that this request brought up and that never ran goes down
// again, so that no interface is left up that nobody uses.
void GiveUp(const InternetWay& way, const EntryStart& start, DWORD timeoutMs) {
  if (start.broughtUp) CurrentProvider().StopEntry(way.entry);
  if (EndingAsked()) return;
  const std::string name = ToUtf8(way.entry.units);
  SayWhyNot(way, name + " got no carrier within " + DurationText(timeoutMs) +
                     (start.broughtUp ? ", and is taken down again" : ", and stays up as it was"));
}

HANDLE OpenRequest(const EntryName& entry) {
  Planner& planner = ThePlanner();
  if (planner.nextHandle == 0) planner.nextHandle = 1;
  const HANDLE handle = static_cast<HANDLE>(planner.nextHandle++);
  planner.requests.push_back(Request{handle, entry});
  return handle;
}

HRESULT Fail(HANDLE* connection, DWORD* status) {
  *connection = HANDLE{};
  if (status) *status = PLANNER_STATUS_CONNECTION_FAILED;
  return E_FAIL;
}

}  // namespace

void ResetPlanner() { ThePlanner() = Planner{}; }

}  // namespace host::dialup

namespace host::dialup_script {

int EstablishCalls() { return dialup::ThePlanner().establishCalls; }
int ReleaseCalls() { return static_cast<int>(dialup::ThePlanner().releaseCaches.size()); }
const std::vector<LONG>& ReleaseCacheValues() { return dialup::ThePlanner().releaseCaches; }
int OpenPlannerRequests() { return static_cast<int>(dialup::ThePlanner().requests.size()); }

}  // namespace host::dialup_script

namespace {

constexpr HRESULT kInvalidArgument = static_cast<HRESULT>(E_INVALIDARG);

}  // namespace

HRESULT PlannerMapUrl(LPCWSTR url, GUID* network, DWORD* index) {
  if (url == nullptr || url[0] == 0 || network == nullptr) return kInvalidArgument;
  *network = PLANNER_NETWORK_INTERNET;
  if (index) *index = 0;
  return S_OK;
}

HRESULT PlannerEstablishSync(const PLANNER_CONNECTION_INFO* info, HANDLE* connection,
                             DWORD timeoutMs, DWORD* status) {
  using namespace host::dialup;
  ++ThePlanner().establishCalls;
  if (info == nullptr || connection == nullptr || info->size != sizeof(*info)) {
    return kInvalidArgument;
  }
  if (!(info->parameterMask & PLANNER_PARAM_DESTINATION_NETWORK) ||
      !IsInternet(info->destinationNetwork)) {
    host::Say("cannot connect: the request names no network that the planner knows");
    return Fail(connection, status);
  }
  const InternetWay way = WayToTheInternet();
  const EntryStart start = CurrentProvider().StartEntry(way.entry);
  if (!start.started) {
    SayWhyNot(way, start.why);
    return Fail(connection, status);
  }
  // The request stands from here on, also when the time runs out first.
  *connection = OpenRequest(way.entry);
  const bool running = AwaitRunning(way.entry, host::clock::MonotonicMs() + timeoutMs);
  if (!running) GiveUp(way, start, timeoutMs);
  if (status) *status = running ? PLANNER_STATUS_CONNECTED : PLANNER_STATUS_TIMED_OUT;
  return running ? S_OK : E_FAIL;
}

HRESULT PlannerRelease(HANDLE connection, LONG cache) {
  using namespace host::dialup;
  Planner& planner = ThePlanner();
  planner.releaseCaches.push_back(cache);
  const auto released = std::erase_if(
      planner.requests, [connection](const Request& each) { return each.handle == connection; });
  return released ? S_OK : kInvalidArgument;
}
