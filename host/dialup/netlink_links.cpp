/*
 * Talks to the kernel's routing netlink interface about network links, and switches a link up or
 * down through ioctl. LinkReader sends a numbered request on a blocking socket and waits for the
 * answer with that number, while LinkWatch holds a second, non-blocking socket on which the kernel
 * announces changes unasked. Both turn link messages into LinkRecords through the same parser.
 * Sockets open on first use and are closed by Close or the destructor, so a closed object can be
 * used again. Callers must tell a vanished interface (Gone) from a failed request, and lost news
 * from news fully taken.
 */
#include "host/dialup/netlink_links.h"

#include <linux/if_link.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace host::netlink {

namespace {

// Large enough for the biggest batch the kernel puts in one datagram.
constexpr std::size_t kReceiveBufferBytes = std::size_t{64} * 1024;
// Not filled in advance: only the pages that the kernel's answers reach
// become the process's memory.
std::unique_ptr<char[]> ReceiveBuffer() {
  return std::make_unique_for_overwrite<char[]>(kReceiveBufferBytes);
}

// A request for one interface (an index) or for every one (a dump), without
// their statistics.
struct LinkRequest {
  // Sent as raw bytes, so the order and packing of the members are the message format: 16 + 16 + 4
  // + 4 = 40 bytes with no padding between them.
  nlmsghdr header;
  ifinfomsg info;
  rtattr filterHeader;
  std::uint32_t filter;
};

// A request for the 64-bit link statistics of one interface, and nothing
// else of it.
struct CountsRequest {
  nlmsghdr header;
  if_stats_msg info;
};

// The two counter layouts begin alike: packets in, packets out, bytes in,
// bytes out; the 64-bit one is preferred when the kernel sends both.
void ReadCounters(const rtattr* attribute, LinkRecord* link, bool* have64) {
  const void* data = RTA_DATA(attribute);
  const std::size_t length = RTA_PAYLOAD(attribute);
  // Attributes are aligned to 4 bytes only, so the 64-bit counters are copied out rather than read
  // in place. The kernel's order does not matter: 64-bit counts overwrite 32-bit ones, and have64
  // keeps later 32-bit ones from overwriting them.
  if (attribute->rta_type == IFLA_STATS64 && length >= sizeof(rtnl_link_stats64)) {
    rtnl_link_stats64 counters;
    std::memcpy(&counters, data, sizeof(counters));
    link->counts = ByteCounts{counters.tx_bytes, counters.rx_bytes};
    link->hasCounts = true;
    *have64 = true;
  } else if (attribute->rta_type == IFLA_STATS && length >= sizeof(rtnl_link_stats) && !*have64) {
    rtnl_link_stats counters;
    std::memcpy(&counters, data, sizeof(counters));
    link->counts = ByteCounts{counters.tx_bytes, counters.rx_bytes};
    link->hasCounts = true;
  }
}

// The message must have passed IsInterfaceMessage, which checks that a whole ifinfomsg is there.
// Attributes the kernel left out keep the values of the empty record, so a caller looks at
// hasCounts before using the counts.
LinkRecord ParseLink(const nlmsghdr* message) {
  const auto* info = static_cast<const ifinfomsg*>(NLMSG_DATA(message));
  LinkRecord link{};
  link.index = info->ifi_index;
  link.flags = info->ifi_flags;
  bool have64 = false;
  int length = static_cast<int>(IFLA_PAYLOAD(message));
  for (const rtattr* attribute = IFLA_RTA(info); RTA_OK(attribute, length);
       attribute = RTA_NEXT(attribute, length)) {
    if (attribute->rta_type == IFLA_IFNAME) {
      // strncpy adds no terminator when it fills its limit; stopping one byte short keeps the zero
      // that the empty record put there.
      std::strncpy(link.name, static_cast<const char*>(RTA_DATA(attribute)), IF_NAMESIZE - 1);
    } else if (attribute->rta_type == IFLA_CARRIER_UP_COUNT &&
               RTA_PAYLOAD(attribute) >= sizeof(link.carrierUpCount)) {
      std::memcpy(&link.carrierUpCount, RTA_DATA(attribute), sizeof(link.carrierUpCount));
    } else {
      ReadCounters(attribute, &link, &have64);
    }
  }
  return link;
}

// The byte counts in an answer to a CountsRequest; false when it has none.
bool ParseCounts(const nlmsghdr* message, ByteCounts* counts) {
  if (message->nlmsg_type != RTM_NEWSTATS) return false;
  // A message shorter than its fixed part makes this negative once cast, and RTA_OK then ends the
  // loop before reading anything.
  int length = static_cast<int>(NLMSG_PAYLOAD(message, sizeof(if_stats_msg)));
  const auto* attribute = reinterpret_cast<const rtattr*>(
      static_cast<const char*>(NLMSG_DATA(message)) + NLMSG_ALIGN(sizeof(if_stats_msg)));
  for (; RTA_OK(attribute, length); attribute = RTA_NEXT(attribute, length)) {
    if (attribute->rta_type != IFLA_STATS_LINK_64) continue;
    // A longer structure is accepted, since newer kernels add counters at the end; a shorter one
    // counts as no answer.
    if (RTA_PAYLOAD(attribute) < sizeof(rtnl_link_stats64)) return false;
    rtnl_link_stats64 statistics;
    std::memcpy(&statistics, RTA_DATA(attribute), sizeof(statistics));
    *counts = ByteCounts{statistics.tx_bytes, statistics.rx_bytes};
    return true;
  }
  return false;
}

// Interfaces as such: a bridge also tells of its ports in messages of its
// own family, and its "deleted" there means a port that left the bridge.
bool IsInterfaceMessage(const nlmsghdr* message) {
  if (message->nlmsg_type != RTM_NEWLINK && message->nlmsg_type != RTM_DELLINK) return false;
  // The length is checked before the family is read, as a shorter message would end before that
  // field.
  if (message->nlmsg_len < NLMSG_LENGTH(sizeof(ifinfomsg))) return false;
  return static_cast<const ifinfomsg*>(NLMSG_DATA(message))->ifi_family == AF_UNSPEC;
}

// Appends in the order the kernel sent, which the caller must keep: a deletion followed by a new
// link of the same index means something else the other way round.
void AddChanges(const char* datagram, int length, std::vector<LinkChange>* changes) {
  for (const auto* message = reinterpret_cast<const nlmsghdr*>(datagram); NLMSG_OK(message, length);
       message = NLMSG_NEXT(message, length)) {
    if (!IsInterfaceMessage(message)) continue;
    changes->push_back(LinkChange{ParseLink(message), message->nlmsg_type == RTM_DELLINK});
  }
}

}  // namespace

LinkReader::~LinkReader() { Close(); }

void LinkReader::Close() {
  if (socket_ >= 0) close(socket_);
  socket_ = -1;
}

bool LinkReader::Open() {
  if (socket_ >= 0) return true;
  socket_ = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
  if (socket_ < 0) return false;
  buffer_ = ReceiveBuffer();
  return true;
}

// Stamps the request with a fresh number, which Receive compares with each message. Only one
// request can be under way at a time, because the next one makes any unread answer stale.
bool LinkReader::Send(nlmsghdr* request) {
  if (!Open()) return false;
  request->nlmsg_flags |= NLM_F_REQUEST;
  request->nlmsg_seq = ++sequence_;
  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  const ssize_t sent = sendto(socket_, request, request->nlmsg_len, 0,
                              reinterpret_cast<const sockaddr*>(&kernel), sizeof(kernel));
  return sent == static_cast<ssize_t>(request->nlmsg_len);
}

bool LinkReader::RequestLinks(int index, bool dump) {
  LinkRequest request{};
  request.header.nlmsg_len = sizeof(request);
  request.header.nlmsg_type = RTM_GETLINK;
  request.header.nlmsg_flags = dump ? NLM_F_DUMP : 0;
  request.info.ifi_family = AF_UNSPEC;
  request.info.ifi_index = index;
  // The length covers the attribute's header and its value: 4 + 4 = 8 bytes.
  request.filterHeader.rta_len = RTA_LENGTH(sizeof(request.filter));
  request.filterHeader.rta_type = IFLA_EXT_MASK;
  request.filter = RTEXT_FILTER_SKIP_STATS;
  return Send(&request.header);
}

// Hands each message of the current answer to `take`, whose pointer is good only during that call
// because the next recv overwrites the buffer. False means that receiving failed; a refusal by the
// kernel returns true with a negative errno in *error, so callers must check both.
template <typename Take>
bool LinkReader::Receive(Take take, int* error) {
  *error = 0;
  for (;;) {
    const ssize_t received = recv(socket_, buffer_.get(), kReceiveBufferBytes, 0);
    if (received < 0 && errno == EINTR) continue;
    if (received <= 0) return false;
    int length = static_cast<int>(received);
    for (const auto* message = reinterpret_cast<const nlmsghdr*>(buffer_.get());
         NLMSG_OK(message, length); message = NLMSG_NEXT(message, length)) {
      if (message->nlmsg_seq != sequence_) continue;  // a stale answer
      if (message->nlmsg_type == NLMSG_DONE) return true;
      if (message->nlmsg_type == NLMSG_ERROR) {
        *error = static_cast<const nlmsgerr*>(NLMSG_DATA(message))->error;
        return true;
      }
      take(message);
      // A single answer has no end marker: it ends with its only message.
      if ((message->nlmsg_flags & NLM_F_MULTI) == 0) return true;
    }
  }
}

// After a failure the list may hold part of the interfaces and must not be taken for the whole.
bool LinkReader::ReadAll(std::vector<LinkRecord>* links) {
  links->clear();
  if (!RequestLinks(0, true)) return false;
  int error = 0;
  const auto take = [links](const nlmsghdr* message) {
    if (IsInterfaceMessage(message)) links->push_back(ParseLink(message));
  };
  return Receive(take, &error) && error == 0;
}

ReadResult LinkReader::ReadOne(int index, LinkRecord* link) {
  if (!RequestLinks(index, false)) return ReadResult::Failed;
  int error = 0;
  bool found = false;
  const auto take = [link, &found](const nlmsghdr* message) {
    if (!IsInterfaceMessage(message)) return;
    *link = ParseLink(message);
    found = true;
  };
  if (!Receive(take, &error)) return ReadResult::Failed;
  // The kernel reports errors as negative errno values. This one alone means that the interface no
  // longer exists, which lets the provider end its connection instead of reporting a general
  // failure.
  if (error == -ENODEV) return ReadResult::Gone;
  return error == 0 && found ? ReadResult::Found : ReadResult::Failed;
}

ReadResult LinkReader::ReadCounts(int index, ByteCounts* counts) {
  CountsRequest request{};
  request.header.nlmsg_len = sizeof(request);
  request.header.nlmsg_type = RTM_GETSTATS;
  request.info.family = AF_UNSPEC;
  request.info.ifindex = index;
  // The mask has bit n - 1 for attribute n: IFLA_STATS_LINK_64 is number 1, so the mask is 1.
  request.info.filter_mask = IFLA_STATS_FILTER_BIT(IFLA_STATS_LINK_64);
  if (!Send(&request.header)) return ReadResult::Failed;
  int error = 0;
  bool found = false;
  const auto take = [counts, &found](const nlmsghdr* message) {
    found = found || ParseCounts(message, counts);
  };
  if (!Receive(take, &error)) return ReadResult::Failed;
  if (error == -ENODEV) return ReadResult::Gone;
  return error == 0 && found ? ReadResult::Found : ReadResult::Failed;
}

LinkWatch::~LinkWatch() { Close(); }

void LinkWatch::Close() {
  if (socket_ >= 0) close(socket_);
  socket_ = -1;
}

// Opens the socket when there is none, so after Close it returns a new descriptor, not the old
// one. Whoever registered the old one has to unregister it before closing.
int LinkWatch::Descriptor() {
  if (socket_ >= 0) return socket_;
  // Non-blocking, because TakeNews reads until the queue is empty and would otherwise hang there.
  socket_ = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
  if (socket_ < 0) return -1;
  // The kernel tells only sockets that have an address of their own.
  sockaddr_nl local{};
  local.nl_family = AF_NETLINK;
  // This option takes the group's number, not a bit mask as the address's nl_groups field does.
  const int group = RTNLGRP_LINK;
  if (bind(socket_, reinterpret_cast<const sockaddr*>(&local), sizeof(local)) != 0 ||
      setsockopt(socket_, SOL_NETLINK, NETLINK_ADD_MEMBERSHIP, &group, sizeof(group)) != 0) {
    Close();
    return -1;
  }
  buffer_ = ReceiveBuffer();
  return socket_;
}

// Drains everything queued. On Lost or Failed the list may already hold some changes, but the
// picture built from them would have gaps, so the caller reads every interface anew.
NewsResult LinkWatch::TakeNews(std::vector<LinkChange>* changes) {
  changes->clear();
  if (socket_ < 0) return NewsResult::Failed;
  for (;;) {
    sockaddr_nl sender{};
    socklen_t senderSize = sizeof(sender);
    // MSG_TRUNC makes the call return the datagram's real length: one of 70000 bytes gives 70000
    // although only 65536 were stored, which is how the check below notices the cut.
    const ssize_t received = recvfrom(socket_, buffer_.get(), kReceiveBufferBytes, MSG_TRUNC,
                                      reinterpret_cast<sockaddr*>(&sender), &senderSize);
    if (received < 0 && errno == EINTR) continue;
    if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return NewsResult::Taken;
    // ENOBUFS means that the socket's queue overflowed and the kernel dropped messages.
    if (received < 0) return errno == ENOBUFS ? NewsResult::Lost : NewsResult::Failed;
    // Only the kernel tells of interfaces; a datagram cut short lost news.
    if (sender.nl_pid != 0) continue;
    if (static_cast<std::size_t>(received) > kReceiveBufferBytes) return NewsResult::Lost;
    AddChanges(buffer_.get(), static_cast<int>(received), changes);
  }
}

// Returns 0 or a positive errno, unlike the negative values in netlink answers. The socket carries
// no traffic; the ioctl calls merely need one.
int SetInterfaceUp(const char* name, bool up) {
  const int control = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (control < 0) return errno;
  ifreq request{};
  std::strncpy(request.ifr_name, name, IF_NAMESIZE - 1);
  int error = 0;
  // Setting replaces the whole flag word, so the present flags are read first and only IFF_UP is
  // changed: taking down 0x1003 writes 0x1002.
  if (ioctl(control, SIOCGIFFLAGS, &request) != 0) {
    error = errno;
  } else {
    request.ifr_flags =
        static_cast<short>(up ? (request.ifr_flags | IFF_UP) : (request.ifr_flags & ~IFF_UP));
    if (ioctl(control, SIOCSIFFLAGS, &request) != 0) error = errno;
  }
  // The error was saved beforehand, since close may change errno.
  close(control);
  return error;
}

}  // namespace host::netlink
