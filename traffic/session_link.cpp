#include "traffic/session_link.h"

#include <cstdint>

#include "app/app_state.h"
#include "app/log.h"
#include "plan/plan.h"
#include "platform/format.h"
#include "platform/windows.h"
#include "traffic/active_connections.h"
#include "traffic/calendar.h"

namespace {

constexpr int kBytesPerKilobyteShift = 10;
constexpr DWORD kPartOfKilobyte = 1023;
// 2^32 bytes: what a link's count carries before it wraps.
constexpr DWORD kKilobytesPerWrap = 4194304;
// One Mbit/s is 10^6 bits a second: 125 bytes a millisecond.
constexpr std::uint64_t kBytesPerMegabitMillisecond = 125;
constexpr int kRestartTextUnits = 96;

// Counters add with the wrap of unsigned 32-bit arithmetic.
void AddKilobytes(INT* counter, DWORD kilobytes) {
  *counter = static_cast<INT>(static_cast<DWORD>(*counter) + kilobytes);
}

// A count that went back and was not a wrap is said once, with both
// readings, so that a user who wonders about a figure finds why.
void ReportRestartedCount(DWORD before, DWORD after) {
  WCHAR text[kRestartTextUnits];
  wsprintfW(text, u"link count went back from %u to %u: counted from there", before, after);
  ReportEvent(text);
}

// A wrap from `before` to `after` means the link carried this many bytes
// since the last reading: plausible when a link as fast as `maxrate` could
// have carried them in that time.
bool WrapPlausible(DWORD carried, DWORD elapsedMs) {
  const std::uint64_t most =
      std::uint64_t{appState.settings.maxRate} * kBytesPerMegabitMillisecond * elapsedMs;
  return carried <= most;
}

// Adds to the bytes not in the counters yet; answers whether they passed
// 2^32 and wrapped.
bool AddUnfolded(DWORD* unfolded, DWORD bytes) {
  const DWORD before = *unfolded;
  *unfolded += bytes;
  return *unfolded < before;
}

// One direction's new total: what the link carried since the last reading
// joins the bytes not in the counters yet. Answers whether those wrapped.
bool Advance(DWORD reading, DWORD elapsedMs, DWORD* total, DWORD* unfolded) {
  const DWORD last = *total;
  const DWORD carried = reading - last;
  *total = reading;
  if (reading < last && !WrapPlausible(carried, elapsedMs)) {
    ReportRestartedCount(last, reading);
    return false;
  }
  return AddUnfolded(unfolded, carried);
}

// What the first reading adds beyond the totals the counters held: with no
// time to judge a wrap by, a reading below them is a counter that started
// again, and the link counts from it.
DWORD BeyondHeld(DWORD reading, DWORD held) {
  if (reading >= held) return reading - held;
  ReportRestartedCount(held, reading);
  return 0;
}

// The link's total that the counters hold once the session's whole
// kilobytes are in them: the rest of a kilobyte is counted again by a
// later session of the link. Were that rest more than the total (the count
// wrapped a moment ago), the whole total is taken: less than a kilobyte is
// lost rather than the whole link counted twice.
DWORD IncludedTotal(DWORD linkTotal, DWORD unfolded) {
  const DWORD rest = unfolded & kPartOfKilobyte;
  return rest <= linkTotal ? linkTotal - rest : linkTotal;
}

HeldLink HeldOf(HRASCONN link) {
  for (const HeldLink& held : appState.traffic.heldLinks) {
    if (held.link == link) return held;
  }
  return HeldLink{link, 0, 0, {}};
}

bool SameEntry(const WCHAR* left, const WCHAR* right) {
  for (int unit = 0; unit <= RAS_MaxEntryName; ++unit) {
    if (left[unit] != right[unit]) return false;
    if (left[unit] == 0) return true;
  }
  return true;
}

void CopyEntry(const WCHAR* from, WCHAR (&to)[RAS_MaxEntryName + 1]) {
  int unit = 0;
  for (; unit < RAS_MaxEntryName && from[unit] != 0; ++unit) to[unit] = from[unit];
  for (; unit <= RAS_MaxEntryName; ++unit) to[unit] = 0;
}

void RemoveHeld(int place) {
  HeldLink* links = appState.traffic.heldLinks;
  for (; place + 1 < kHeldLinks; ++place) links[place] = links[place + 1];
  links[kHeldLinks - 1] = HeldLink{};
}

// Earlier links of the entry that the enumeration no longer lists ended
// before `link` began: the interface's life is `link`'s now.
void LetGoOfEndedLinksOf(const RASCONN& link) {
  const HeldLink* links = appState.traffic.heldLinks;
  for (int place = kHeldLinks - 1; place >= 0; --place) {
    const HeldLink& held = links[place];
    if (held.link == HRASCONN{} || held.link == link.hrasconn || held.entry[0] == 0) continue;
    if (SameEntry(held.entry, link.szEntryName) && !WasListedActive(held.link)) RemoveHeld(place);
  }
}

// Where the link goes: its own place, else the oldest that is free or
// whose link is not active (an ended link comes back only when it went on
// while no copy looked), else the oldest of all: a link that stays up while
// others come and go keeps its place.
int PlaceFor(HRASCONN link) {
  const HeldLink* links = appState.traffic.heldLinks;
  for (int index = 0; index < kHeldLinks; ++index) {
    if (links[index].link == link) return index;
  }
  for (int index = kHeldLinks - 1; index >= 0; --index) {
    if (links[index].link == HRASCONN{} || !WasListedActive(links[index].link)) return index;
  }
  return kHeldLinks - 1;
}

// The link goes to the front of the held links, once.
void Hold(const HeldLink& held) {
  HeldLink* links = appState.traffic.heldLinks;
  for (int place = PlaceFor(held.link); place > 0; --place) links[place] = links[place - 1];
  links[0] = held;
}

}  // namespace

void FollowLink(const RASCONN& link, const RAS_STATS& statistics) {
  TrafficState& traffic = appState.traffic;
  HeldLink held = HeldOf(link.hrasconn);
  CopyEntry(link.szEntryName, held.entry);
  CopyEntry(link.szEntryName, traffic.linkEntry);
  LetGoOfEndedLinksOf(link);
  // The followed link takes its place among the held ones now, so that the
  // file, which writes it first, has room for every other one it holds.
  Hold(held);
  traffic.link = link.hrasconn;
  traffic.heldSent = held.sent;
  traffic.heldReceived = held.received;
  traffic.sessionSent = 0;
  traffic.sessionReceived = 0;
  traffic.firstReadingPending = true;
  traffic.firstSent = statistics.dwBytesXmited;
  traffic.firstReceived = statistics.dwBytesRcved;
  traffic.lastReadingTime = GetTickCount();
}

void TakeFirstReading() {
  TrafficState& traffic = appState.traffic;
  if (!traffic.firstReadingPending) return;
  traffic.firstReadingPending = false;
  // The session's bytes start from nothing here, so they cannot wrap.
  AddUnfolded(&traffic.unfoldedSent, BeyondHeld(traffic.firstSent, traffic.heldSent));
  AddUnfolded(&traffic.unfoldedReceived, BeyondHeld(traffic.firstReceived, traffic.heldReceived));
  traffic.sessionSent = traffic.firstSent;
  traffic.sessionReceived = traffic.firstReceived;
}

// 2^32 bytes of a direction whose unfolded bytes wrapped go to the counters
// at once, as 4,194,304 KB; the other direction is not touched.
void TakeReading(const RAS_STATS& statistics) {
  TakeFirstReading();
  TrafficState& traffic = appState.traffic;
  const DWORD now = GetTickCount();
  const DWORD elapsedMs = now - traffic.lastReadingTime;
  traffic.lastReadingTime = now;
  const bool sentWrapped =
      Advance(statistics.dwBytesXmited, elapsedMs, &traffic.sessionSent, &traffic.unfoldedSent);
  const bool receivedWrapped = Advance(statistics.dwBytesRcved, elapsedMs, &traffic.sessionReceived,
                                       &traffic.unfoldedReceived);
  if (!sentWrapped && !receivedWrapped) return;
  AddToCounters(receivedWrapped ? kKilobytesPerWrap : 0, sentWrapped ? kKilobytesPerWrap : 0);
}

void FoldSession() {
  TakeFirstReading();
  TrafficState& traffic = appState.traffic;
  if (traffic.link != HRASCONN{}) Hold(FollowedLinkAsWritten());
  AddToCounters(traffic.unfoldedReceived >> kBytesPerKilobyteShift,
                traffic.unfoldedSent >> kBytesPerKilobyteShift);
  EndSessionSplit();
  traffic.link = HRASCONN{};
  traffic.linkEntry[0] = 0;
  traffic.sessionSent = 0;
  traffic.sessionReceived = 0;
  traffic.unfoldedSent = 0;
  traffic.unfoldedReceived = 0;
  traffic.heldSent = 0;
  traffic.heldReceived = 0;
}

HeldLink FollowedLinkAsWritten() {
  const TrafficState& traffic = appState.traffic;
  HeldLink held{traffic.link, traffic.heldSent, traffic.heldReceived, {}};
  if (!traffic.firstReadingPending) {
    held.sent = IncludedTotal(traffic.sessionSent, traffic.unfoldedSent);
    held.received = IncludedTotal(traffic.sessionReceived, traffic.unfoldedReceived);
  }
  CopyEntry(traffic.linkEntry, held.entry);
  return held;
}

void AddToCounters(DWORD receivedKb, DWORD sentKb) {
  RollCalendar();
  AddToCycle(receivedKb, sentKb);
  TrafficState& traffic = appState.traffic;
  AddKilobytes(&traffic.dayIn, receivedKb);
  AddKilobytes(&traffic.monthIn, receivedKb);
  AddKilobytes(&traffic.totalIn, receivedKb);
  AddKilobytes(&traffic.dayOut, sentKb);
  AddKilobytes(&traffic.monthOut, sentKb);
  AddKilobytes(&traffic.totalOut, sentKb);
}
