// The Linux interfaces as dial-up connections: every interface is a
// phonebook entry, one that is up is an active connection, connected once
// it runs. Each life of an interface is its own connection (link_lives.h):
// its handle names that life in every Wenlox process of the boot, and its
// counts are its bytes sent and received since the life began, cut to 32
// bits.
#include <net/if.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/dialup/link_lives.h"
#include "host/dialup/netlink_links.h"
#include "host/dialup/provider.h"
#include "host/system/clock.h"
#include "host/system/diagnostics.h"
#include "host/system/event_source.h"
#include "host/system/utf8.h"

namespace host::dialup {

namespace {

constexpr std::int64_t kLookAgainMs = 250;
// The kernel's IFF_LOWER_UP: the interface's carrier is there.
constexpr unsigned kCarrierUp = 1u << 16;

// The life that has begun with the carrier's last coming-up, or, while the
// interface waits for its carrier, the one to begin with the next.
std::uint32_t LifeNumber(const netlink::LinkRecord& link) {
  return link.carrierUpCount + ((link.flags & kCarrierUp) ? 0 : 1);
}

// Decodes the interface's UTF-8 name into at most 20 UTF-16 units; a broken
// sequence becomes U+FFFD.
EntryName WidenedName(const char* name) {
  EntryName entry{};
  const auto* bytes = reinterpret_cast<const unsigned char*>(name);
  int units = 0;
  while (*bytes != 0 && units < RAS_MaxEntryName) {
    char32_t code = *bytes++;
    int following = code >= 0xF0 ? 3 : code >= 0xE0 ? 2 : code >= 0xC0 ? 1 : 0;
    if (code >= 0x80 && following == 0) code = 0xFFFD;
    if (following > 0) code &= 0x3Fu >> following;
    for (; following > 0; --following) {
      if ((*bytes & 0xC0) != 0x80) {
        code = 0xFFFD;
        break;
      }
      code = (code << 6) | (*bytes++ & 0x3F);
    }
    if (code > 0xFFFF && units + 2 > RAS_MaxEntryName) break;
    if (code > 0xFFFF) {
      entry.units[units++] = static_cast<WCHAR>(0xD800 + ((code - 0x10000) >> 10));
      code = 0xDC00 + ((code - 0x10000) & 0x3FF);
    }
    entry.units[units++] = static_cast<WCHAR>(code);
  }
  return entry;
}

// Up with its carrier but not yet running: the kernel settles an
// interface's operational state a while after its carrier changes (up to a
// second later) and tells of it only then, while a request for that one
// interface settles it at once.
bool Unsettled(const netlink::LinkRecord& link) {
  return (link.flags & IFF_UP) && (link.flags & kCarrierUp) && !(link.flags & IFF_RUNNING);
}

bool SameEntry(const EntryName& left, const EntryName& right) {
  return std::u16string_view(left.units) == std::u16string_view(right.units);
}

// Said after a refusal to take an interface up or down.
std::string NeededRight(int error) {
  return error == EPERM || error == EACCES ? " (it needs root or CAP_NET_ADMIN)" : "";
}

DWORD ErrorOfErrno(int error) {
  if (error == EPERM || error == EACCES) return ERROR_ACCESS_DENIED;
  if (error == ENODEV || error == ENXIO) return ERROR_INVALID_HANDLE;
  return ERROR_GEN_FAILURE;
}

// The interfaces as the kernel last told of them, each with what the
// provider keeps of it: the handle of its life while it is up; its last
// life and where the kernel's counts stood when that began (kept while it
// is down, for a life that turns out to go on); and its counts as a caller
// last read them.
//
// The picture is made by one reading of every interface and kept up to date
// by the kernel's news, which the event source's wait takes as it comes and
// every call takes first, unless a wait has found the news socket empty since
// it was last read: listing interfaces reads memory, and an idle poll reads
// no socket that has nothing. Only the counts of a connection are asked of
// the kernel, for that interface alone.
class LinuxInterfaces final : public Provider {
 public:
  DWORD ActiveLinks(std::vector<ActiveLink>* links) override {
    links->clear();
    if (!Look()) return ERROR_GEN_FAILURE;
    for (const Interface& each : interfaces_) {
      if (each.handle != 0) links->push_back(ActiveLink{each.handle, each.entry});
    }
    return ERROR_SUCCESS;
  }

  DWORD LinkState(DWORD handle, RASCONNSTATE* state) override {
    if (!Look()) return ERROR_GEN_FAILURE;
    Interface* known = ByHandle(handle);
    if (known == nullptr) return ERROR_INVALID_HANDLE;
    if (Unsettled(known->link)) {
      const DWORD error = Settle(known);
      if (error != ERROR_SUCCESS) return error;
      if (known->handle != handle) return ERROR_INVALID_HANDLE;
    }
    *state = (known->link.flags & IFF_RUNNING) ? RASCS_Connected : RASCS_OpenPort;
    return ERROR_SUCCESS;
  }

  // The one request of a poll: the counts of this interface alone.
  DWORD Counts(DWORD handle, LinkCounts* counts) override {
    if (!Look()) return ERROR_GEN_FAILURE;
    Interface* known = ByHandle(handle);
    if (known == nullptr) return ERROR_INVALID_HANDLE;
    netlink::ByteCounts now{};
    const DWORD error = ErrorOfRead(reader_.ReadCounts(known->link.index, &now), known);
    if (error != ERROR_SUCCESS) return error;
    if (BeginsAgain(*known, now)) return ERROR_INVALID_HANDLE;
    known->reading = now;
    counts->sent = static_cast<DWORD>(now.sent - known->start.sent);
    counts->received = static_cast<DWORD>(now.received - known->start.received);
    return ERROR_SUCCESS;
  }

  DWORD Entries(std::vector<EntryName>* entries) override {
    entries->clear();
    if (!Look()) return ERROR_GEN_FAILURE;
    for (const Interface& each : interfaces_) entries->push_back(each.entry);
    return ERROR_SUCCESS;
  }

  // Without the right to take the interface down this fails, and nothing
  // is said: the caller does not report it either.
  DWORD HangUp(DWORD handle) override {
    if (!Look()) return ERROR_GEN_FAILURE;
    Interface* known = ByHandle(handle);
    if (known == nullptr) return ERROR_INVALID_HANDLE;
    const int failure = netlink::SetInterfaceUp(known->link.name, false);
    if (failure != 0) return ErrorOfErrno(failure);
    known->handle = 0;
    return ERROR_SUCCESS;
  }

  EntryStart StartEntry(const EntryName& entry) override {
    const Interface* known = FindInterface(entry);
    if (known == nullptr) {
      return EntryRefused("no interface is named " + ToUtf8(entry.units));
    }
    if (known->link.flags & IFF_UP) return EntryStarted(false);
    const int failure = netlink::SetInterfaceUp(known->link.name, true);
    if (failure == 0) return EntryStarted(true);
    return EntryRefused(std::string("cannot bring up ") + known->link.name + ": " +
                        ReasonOf(failure) + NeededRight(failure));
  }

  void StopEntry(const EntryName& entry) override {
    const Interface* known = FindInterface(entry);
    if (known != nullptr) netlink::SetInterfaceUp(known->link.name, false);
  }

  // Whatever life the interface is in: the planner waits for the entry's
  // carrier. Its running flag alone may be one that the kernel has not
  // settled yet since the interface last went down, and stand without one.
  bool EntryRunning(const EntryName& entry) override {
    Interface* known = FindInterface(entry);
    if (known == nullptr) return false;
    if (Unsettled(known->link)) Settle(known);
    const unsigned running = IFF_RUNNING | kCarrierUp;
    return known->handle != 0 && (known->link.flags & running) == running;
  }

  // Wakes on the kernel's news of any link. Without it, or in virtual time,
  // where the kernel's changes cannot be waited for, looks again in steps.
  // The event source's wait does not see this one: the news it waited for
  // is taken here, before the caller looks.
  void AwaitChange(std::int64_t untilMs) override {
    const std::int64_t now = clock::MonotonicMs();
    if (!following_ || clock::IsVirtual()) {
      CurrentEventSource().Sleep(std::min(untilMs, now + kLookAgainMs));
    } else if (untilMs > now) {
      pollfd watched{watch_.Descriptor(), POLLIN, 0};
      poll(&watched, 1, static_cast<int>(std::min<std::int64_t>(untilMs - now, INT32_MAX)));
    }
    if (following_) Follow();
  }

  void Reset() {
    StopFollowing();
    reader_.Close();
    interfaces_.clear();
    recorded_.clear();
    livesChanged_ = false;
    livesWaiting_ = false;
    bootId_.reset();
  }

 private:
  struct Interface {
    netlink::LinkRecord link;  // its name, flags and carrier as last told
    EntryName entry;
    DWORD handle;     // 0 while down
    LifeStart start;  // the life it is in, or was in last; handle 0: none yet
    // The life as the file keeps it: `start`, but while a life that took the
    // place of another waits for a caller to be handed its handle, the one
    // before.
    LifeStart kept;
    // The life in `start` is one that an earlier process kept and that this
    // one has not seen up: a life that begins next goes on from it, since
    // no process saw where the kept one ended.
    bool inherited;
    std::optional<netlink::ByteCounts> reading;
    bool listed;  // in the last reading of every interface
  };

  const std::string& BootId() {
    if (!bootId_) bootId_ = ReadBootId();
    return *bootId_;
  }

  // Brings the picture up to date: with the news since the last look, or by
  // reading every interface anew at the first look, after news was lost, and
  // at every look while there is no news to follow.
  bool Follow() {
    bool followed = following_ && TakeNews();
    if (!followed) {
      StopFollowing();
      followed = StartFollowing();
    }
    KeepChangedLives();
    return followed;
  }

  // Follows before a caller is answered, and keeps the lives that took the
  // place of others: one is kept once its handle may be handed out. Until
  // then the file keeps the life before, so that a process that ends before
  // its next call leaves the life as its callers last knew it, for the next
  // process to go on with.
  bool Look() {
    const bool followed = (following_ && !NewsMayWait()) || Follow();
    if (!livesWaiting_) return followed;
    livesWaiting_ = false;
    for (Interface& each : interfaces_) each.kept = each.start;
    livesChanged_ = true;
    KeepChangedLives();
    return followed;
  }

  // Whether the socket may hold news that was not taken: it does unless a
  // wait has looked at it since it was last read, and, finding nothing,
  // did not read it.
  bool NewsMayWait() const { return WatchedDescriptorLooks() == newsReadAtLook_; }

  // False when the news cannot tell everything that changed.
  bool TakeNews() {
    newsReadAtLook_ = WatchedDescriptorLooks();
    if (watch_.TakeNews(&changes_) != netlink::NewsResult::Taken) return false;
    for (const netlink::LinkChange& change : changes_) {
      if (!change.gone) {
        Note(change.link);
        continue;
      }
      // A deleted interface's life is not kept: one made again later under
      // the same index is another interface.
      livesChanged_ |= std::erase_if(interfaces_, [&change](const Interface& each) {
                         return each.link.index == change.link.index;
                       }) > 0;
    }
    return true;
  }

  // The news is asked for before the interfaces are read, so that nothing
  // that changes meanwhile goes untold.
  bool StartFollowing() {
    const int descriptor = watch_.Descriptor();
    recorded_ = ReadLifeStarts(BootId());
    if (!ReadEveryInterface()) {
      watch_.Close();
      return false;
    }
    following_ = descriptor >= 0;
    newsReadAtLook_ = WatchedDescriptorLooks();
    if (following_) WatchDescriptor(descriptor, [this] { Follow(); });
    return true;
  }

  void StopFollowing() {
    if (following_) UnwatchDescriptor(watch_.Descriptor());
    following_ = false;
    watch_.Close();
  }

  // Reads every interface and brings what is known of them up to date.
  bool ReadEveryInterface() {
    if (!reader_.ReadAll(&dump_)) return false;
    for (Interface& known : interfaces_) known.listed = false;
    for (const netlink::LinkRecord& link : dump_) Note(link).listed = true;
    livesChanged_ |=
        std::erase_if(interfaces_, [](const Interface& known) { return !known.listed; }) > 0;
    return true;
  }

  // Records what the interface is now: down, or up in which life. A life
  // number not seen before begins a life; one that is the last life's (an
  // interface that went down and up without its carrier counting a new
  // coming-up, as the loopback does) goes on from that life's start, since
  // nothing tells the two apart.
  Interface& Note(const netlink::LinkRecord& link) {
    auto [known, firstSight] = Place(link.index);
    known->link = link;
    known->entry = WidenedName(link.name);
    if (firstSight) TakeKeptLife(*known);
    if (!(link.flags & IFF_UP)) {
      known->handle = 0;
      return *known;
    }
    const std::uint32_t life = LifeNumber(link);
    if (known->start.handle == 0 || life != known->start.life) Begin(*known, life, firstSight);
    known->inherited = false;
    known->handle = known->start.handle;
    return *known;
  }

  // The last life that a process of this boot kept of the interface, unless
  // its number is beyond the carrier's (that was another interface of the
  // same index, deleted since).
  void TakeKeptLife(Interface& known) {
    const std::uint32_t life = LifeNumber(known.link);
    for (const LifeStart& kept : recorded_) {
      if (kept.index != known.link.index || kept.life > life) continue;
      known.start = kept;
      known.kept = kept;
      known.inherited = true;
    }
  }

  // The interface of this index, added in the kernel's order (by index) when
  // it is new; answers whether it was.
  std::pair<Interface*, bool> Place(int index) {
    const auto place =
        std::find_if(interfaces_.begin(), interfaces_.end(),
                     [index](const Interface& each) { return each.link.index >= index; });
    if (place != interfaces_.end() && place->link.index == index) return {&*place, false};
    return {&*interfaces_.insert(place, Interface{}), true};
  }

  // Where a life's counting starts. One that no process saw begin goes on
  // from the interface's kept life, or, without one, starts at the
  // interface's very start (up before any process looked); so does one of
  // an interface that no caller read. One seen to begin starts at the
  // counts a caller last read, so that what the interface carried between
  // that reading and going down counts in the new life rather than
  // nowhere; an interface seen first while down, with no kept life, starts
  // its first life at the counts of the news that began it.
  void Begin(Interface& known, std::uint32_t life, bool firstSight) {
    livesChanged_ = true;
    // An interface whose counts no caller of this process read has no
    // point where one life's bytes end and the next's begin: its lives go
    // on as if no process had seen them, so that a session that follows it
    // later (a retarget) counts each of its bytes once.
    if (known.inherited || (!known.reading && known.start.handle != 0)) {
      known.start.life = life;
      known.kept = known.start;
      return;
    }
    const bool replaces = known.start.handle != 0;
    const int index = known.link.index;
    known.start = LifeStart{LifeHandle(BootId(), index, life), 0, 0, index, life};
    if (known.reading) {
      known.start.sent = known.reading->sent;
      known.start.received = known.reading->received;
    } else if (known.link.hasCounts && !firstSight) {
      known.start.sent = known.link.counts.sent;
      known.start.received = known.link.counts.received;
    }
    // An interface's first life is kept at once: nothing kept of it before
    // could count its bytes.
    if (replaces) {
      livesWaiting_ = true;
    } else {
      known.kept = known.start;
    }
  }

  // The kernel's 64-bit counts never wrap: counts below the life's start
  // (a kept start that is damaged) or below the last reading (the
  // interface's counters started again) end the life here. A new one
  // begins at these counts under a new handle, rather than the caller
  // being handed counts that went back.
  bool BeginsAgain(Interface& known, const netlink::ByteCounts& now) {
    const LifeStart& start = known.start;
    const bool belowStart = now.sent < start.sent || now.received < start.received;
    const bool belowReading =
        known.reading && (now.sent < known.reading->sent || now.received < known.reading->received);
    if (!belowStart && !belowReading) return false;
    const std::string name = known.link.name;
    if (belowReading) {
      SayOnce("counts-back-" + name, "the kernel's byte counts of " + name +
                                         " went back; its connection is counted anew from here");
    } else {
      SayOnce("life-start-" + name, "the kept start of " + name +
                                        "'s connection lies above the kernel's counts (a damaged " +
                                        LifeStartsPath() + "); it is counted anew from here");
    }
    known.start =
        LifeStart{RestartedHandle(start.handle), now.sent, now.received, start.index, start.life};
    known.handle = known.start.handle;
    known.kept = known.start;
    known.reading = now;
    livesChanged_ = true;
    KeepChangedLives();
    return true;
  }

  // The file holds the life of every interface that has had one, written
  // once for all that changed together.
  void KeepChangedLives() {
    if (!livesChanged_) return;
    livesChanged_ = false;
    lives_.clear();
    for (const Interface& each : interfaces_) {
      if (each.kept.handle != 0) lives_.push_back(each.kept);
    }
    KeepLifeStarts(BootId(), lives_);
  }

  Interface* ByHandle(DWORD handle) {
    if (handle == 0) return nullptr;
    const auto found =
        std::find_if(interfaces_.begin(), interfaces_.end(),
                     [handle](const Interface& each) { return each.handle == handle; });
    return found == interfaces_.end() ? nullptr : &*found;
  }

  // What a request about an interface that was listed means: one that has
  // gone since is no longer an active connection.
  static DWORD ErrorOfRead(netlink::ReadResult result, Interface* known) {
    if (result == netlink::ReadResult::Failed) return ERROR_GEN_FAILURE;
    if (result != netlink::ReadResult::Gone) return ERROR_SUCCESS;
    known->handle = 0;
    return ERROR_INVALID_HANDLE;
  }

  // Asks the kernel for the interface as it is now (which may be another
  // life of it).
  DWORD Settle(Interface* known) {
    netlink::LinkRecord link{};
    const DWORD error = ErrorOfRead(reader_.ReadOne(known->link.index, &link), known);
    if (error == ERROR_SUCCESS) Note(link);
    KeepChangedLives();
    return error;
  }

  Interface* FindInterface(const EntryName& entry) {
    if (!Look()) return nullptr;
    for (Interface& each : interfaces_) {
      if (SameEntry(each.entry, entry)) return &each;
    }
    return nullptr;
  }

  netlink::LinkReader reader_;
  netlink::LinkWatch watch_;
  bool following_ = false;
  std::uint64_t newsReadAtLook_ = 0;  // the wait's looks when the news was last read
  std::vector<netlink::LinkChange> changes_;
  std::vector<netlink::LinkRecord> dump_;
  std::vector<Interface> interfaces_;
  std::vector<LifeStart> recorded_;  // as the file held them when following began
  std::vector<LifeStart> lives_;     // reused for each write of the file
  bool livesChanged_ = false;
  bool livesWaiting_ = false;  // a life that took another's place is not kept yet
  std::optional<std::string> bootId_;
};

LinuxInterfaces& Interfaces() {
  static LinuxInterfaces interfaces;
  return interfaces;
}

}  // namespace

Provider& LinuxProvider() { return Interfaces(); }

void ResetLinuxProvider() {
  Interfaces().Reset();
  UseBootIdFile("");
}

}  // namespace host::dialup
