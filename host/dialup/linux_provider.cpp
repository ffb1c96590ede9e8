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
#include "host/system/event_source.h"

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

bool SameEntry(const EntryName& left, const EntryName& right) {
  return std::u16string_view(left.units) == std::u16string_view(right.units);
}

DWORD ErrorOfErrno(int error) {
  if (error == EPERM || error == EACCES) return ERROR_ACCESS_DENIED;
  if (error == ENODEV || error == ENXIO) return ERROR_INVALID_HANDLE;
  return ERROR_GEN_FAILURE;
}

class LinuxInterfaces final : public Provider {
 public:
  DWORD ActiveLinks(std::vector<ActiveLink>* links) override {
    links->clear();
    if (!Refresh()) return ERROR_GEN_FAILURE;
    for (const netlink::LinkRecord& link : interfaces_) {
      const Known* known = KnownByIndex(link.index);
      if (known->handle != 0) links->push_back(ActiveLink{known->handle, WidenedName(link.name)});
    }
    return ERROR_SUCCESS;
  }

  DWORD LinkState(DWORD handle, RASCONNSTATE* state) override {
    netlink::LinkRecord link{};
    const DWORD error = ReadActive(handle, &link);
    if (error != ERROR_SUCCESS) return error;
    *state = (link.flags & IFF_RUNNING) ? RASCS_Connected : RASCS_OpenPort;
    return ERROR_SUCCESS;
  }

  DWORD Counts(DWORD handle, LinkCounts* counts) override {
    netlink::LinkRecord link{};
    const DWORD error = ReadActive(handle, &link);
    if (error != ERROR_SUCCESS) return error;
    const Known* known = KnownByHandle(handle);
    counts->sent = static_cast<DWORD>(link.sentBytes - known->start.sent);
    counts->received = static_cast<DWORD>(link.receivedBytes - known->start.received);
    return ERROR_SUCCESS;
  }

  DWORD Entries(std::vector<EntryName>* entries) override {
    entries->clear();
    if (!Refresh()) return ERROR_GEN_FAILURE;
    for (const netlink::LinkRecord& link : interfaces_) {
      entries->push_back(WidenedName(link.name));
    }
    return ERROR_SUCCESS;
  }

  // Without the right to take the interface down this fails, and nothing
  // is said: the caller does not report it either.
  DWORD HangUp(DWORD handle) override {
    netlink::LinkRecord link{};
    const DWORD error = ReadActive(handle, &link);
    if (error != ERROR_SUCCESS) return error;
    const int failure = netlink::SetInterfaceUp(link.name, false);
    if (failure != 0) return ErrorOfErrno(failure);
    KnownByHandle(handle)->handle = 0;
    return ERROR_SUCCESS;
  }

  bool StartEntry(const EntryName& entry) override {
    const netlink::LinkRecord* link = FindInterface(entry);
    if (link == nullptr) return false;
    if (link->flags & IFF_UP) return true;
    return netlink::SetInterfaceUp(link->name, true) == 0;
  }

  bool EntryRunning(const EntryName& entry) override {
    watch_.Drain();
    const netlink::LinkRecord* link = FindInterface(entry);
    return link != nullptr && (link->flags & IFF_UP) && (link->flags & IFF_RUNNING);
  }

  // Wakes on the kernel's news of any link. Without it, or in virtual time,
  // where the kernel's changes cannot be waited for, looks again in steps.
  void AwaitChange(std::int64_t untilMs) override {
    const int descriptor = watch_.Descriptor();
    const std::int64_t now = clock::MonotonicMs();
    if (descriptor < 0 || clock::IsVirtual()) {
      CurrentEventSource().Sleep(std::min(untilMs, now + kLookAgainMs));
      return;
    }
    if (untilMs <= now) return;
    pollfd watched{descriptor, POLLIN, 0};
    poll(&watched, 1, static_cast<int>(std::min<std::int64_t>(untilMs - now, INT32_MAX)));
  }

  void Reset() {
    reader_.Close();
    watch_.Close();
    known_.clear();
    bootId_.reset();
  }

 private:
  // What the provider has seen of an interface: the handle of its life
  // while it is up; its last life and where the kernel's counts stood when
  // that began (kept while it is down, for a life that turns out to go on);
  // and the counts when it was last read.
  struct Known {
    int index;
    DWORD handle;  // 0 while down
    LifeStart start;
    std::uint64_t lastSent;
    std::uint64_t lastReceived;
    bool seen;
  };

  const std::string& BootId() {
    if (!bootId_) bootId_ = ReadBootId();
    return *bootId_;
  }

  // Reads every interface and brings what is known of them up to date.
  bool Refresh() {
    if (!reader_.ReadAll(&interfaces_)) return false;
    for (Known& known : known_) known.seen = false;
    for (const netlink::LinkRecord& link : interfaces_) Note(link).seen = true;
    std::erase_if(known_, [](const Known& known) { return !known.seen; });
    return true;
  }

  // Records what the interface is now: down, or up in which life. A life
  // seen for the first time begins here; one whose handle is the last
  // life's (an interface that went down and up without its carrier counting
  // a new coming-up, as the loopback does) goes on from that life's start,
  // since nothing tells the two apart.
  Known& Note(const netlink::LinkRecord& link) {
    Known* known = KnownByIndex(link.index);
    const bool firstSight = known == nullptr;
    if (firstSight) {
      known_.push_back(Known{link.index, 0, {}, link.sentBytes, link.receivedBytes, false});
      known = &known_.back();
    }
    const DWORD handle =
        (link.flags & IFF_UP) ? LifeHandle(BootId(), link.index, LifeNumber(link)) : 0;
    if (handle != 0 && handle != known->start.handle) Begin(*known, handle, firstSight);
    known->handle = handle;
    known->lastSent = link.sentBytes;
    known->lastReceived = link.receivedBytes;
    return *known;
  }

  // Where a life's counting starts: where another process of this boot saw
  // it begin; at the interface's very start for one that was up before any
  // of them looked; otherwise at the counts last read, so that what the
  // interface carried between that reading and going down counts in the new
  // life rather than nowhere.
  void Begin(Known& known, DWORD handle, bool firstSight) {
    std::vector<LifeStart> kept = ReadLifeStarts(BootId());
    for (const LifeStart& start : kept) {
      if (start.handle == handle) {
        known.start = start;
        return;
      }
    }
    known.start = LifeStart{handle, 0, 0};
    if (firstSight) return;
    known.start = LifeStart{handle, known.lastSent, known.lastReceived};
    std::erase_if(
        kept, [this](const LifeStart& start) { return KnownByHandle(start.handle) == nullptr; });
    kept.push_back(known.start);
    KeepLifeStarts(BootId(), kept);
  }

  Known* KnownByIndex(int index) {
    const auto found = std::find_if(known_.begin(), known_.end(),
                                    [index](const Known& each) { return each.index == index; });
    return found == known_.end() ? nullptr : &*found;
  }

  Known* KnownByHandle(DWORD handle) {
    if (handle == 0) return nullptr;
    const auto found = std::find_if(known_.begin(), known_.end(),
                                    [handle](const Known& each) { return each.handle == handle; });
    return found == known_.end() ? nullptr : &*found;
  }

  // The interface of an active handle. One that went down or away since it
  // was listed, or began another life, is no longer this connection.
  DWORD ReadActive(DWORD handle, netlink::LinkRecord* link) {
    Known* known = KnownByHandle(handle);
    if (known == nullptr) return ERROR_INVALID_HANDLE;
    const netlink::ReadResult result = reader_.ReadOne(known->index, link);
    if (result == netlink::ReadResult::Failed) return ERROR_GEN_FAILURE;
    if (result == netlink::ReadResult::Gone) {
      known->handle = 0;
      return ERROR_INVALID_HANDLE;
    }
    return Note(*link).handle == handle ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
  }

  const netlink::LinkRecord* FindInterface(const EntryName& entry) {
    if (!Refresh()) return nullptr;
    for (const netlink::LinkRecord& link : interfaces_) {
      if (SameEntry(WidenedName(link.name), entry)) return &link;
    }
    return nullptr;
  }

  netlink::LinkReader reader_;
  netlink::LinkWatch watch_;
  std::vector<netlink::LinkRecord> interfaces_;
  std::vector<Known> known_;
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
