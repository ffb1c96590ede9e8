/*
 * Asks the kernel for its interfaces over a route netlink socket, watches for their changes on a
 * second one, and switches an interface up or down by ioctl. A read goes through Open, Request,
 * Receive and ParseLink in that order. Request numbers the question and Receive takes only
 * messages with that number, so a reader has one question open at a time. Both classes hold their
 * socket until Close, and the next use opens a new one.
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

// Sent as it lies in memory: the header takes 16 bytes and ifinfomsg follows directly, the layout
// the kernel expects.
struct LinkRequest {
  nlmsghdr header;
  ifinfomsg info;
};

// The two counter layouts begin alike: packets in, packets out, bytes in,
// bytes out; the 64-bit one is preferred when the kernel sends both.
void ReadCounters(const rtattr* attribute, LinkRecord* link, bool* have64) {
  const void* data = RTA_DATA(attribute);
  const std::size_t length = RTA_PAYLOAD(attribute);
  // An attribute shorter than the structure is skipped, which leaves the counts as they were
  // instead of reading past its end.
  if (attribute->rta_type == IFLA_STATS64 && length >= sizeof(rtnl_link_stats64)) {
    rtnl_link_stats64 counters;
    // Attributes are aligned to 4 bytes only, so the 64-bit counters are copied out, not read in
    // place.
    std::memcpy(&counters, data, sizeof(counters));
    link->sentBytes = counters.tx_bytes;
    link->receivedBytes = counters.rx_bytes;
    *have64 = true;
  } else if (attribute->rta_type == IFLA_STATS && length >= sizeof(rtnl_link_stats) && !*have64) {
    // These counters wrap at 4 GiB. The have64 flag keeps them from replacing the wide ones,
    // whichever attribute comes first.
    rtnl_link_stats counters;
    std::memcpy(&counters, data, sizeof(counters));
    link->sentBytes = counters.tx_bytes;
    link->receivedBytes = counters.rx_bytes;
  }
}

LinkRecord ParseLink(const nlmsghdr* message) {
  const auto* info = static_cast<const ifinfomsg*>(NLMSG_DATA(message));
  LinkRecord link{};
  link.index = info->ifi_index;
  link.flags = info->ifi_flags;
  bool have64 = false;
  // RTA_NEXT takes each aligned attribute off this length and can bring it below zero after the
  // last, so it must be signed for RTA_OK to end the loop.
  int length = static_cast<int>(IFLA_PAYLOAD(message));
  for (const rtattr* attribute = IFLA_RTA(info); RTA_OK(attribute, length);
       attribute = RTA_NEXT(attribute, length)) {
    if (attribute->rta_type == IFLA_IFNAME) {
      // At most 15 characters are copied, and the zeroed sixteenth ends the name.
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

}  // namespace

LinkReader::~LinkReader() { Close(); }

void LinkReader::Close() {
  if (socket_ >= 0) close(socket_);
  // With -1 here a second Close, or the destructor after one, does nothing.
  socket_ = -1;
}

bool LinkReader::Open() {
  if (socket_ >= 0) return true;
  socket_ = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
  if (socket_ < 0) return false;
  buffer_.resize(kReceiveBufferBytes);
  return true;
}

bool LinkReader::Request(int index, bool dump) {
  LinkRequest request{};
  request.header.nlmsg_len = sizeof(request);
  request.header.nlmsg_type = RTM_GETLINK;
  // With the dump flag the kernel lists every interface in a multipart answer; without it, it
  // answers for the index alone.
  request.header.nlmsg_flags = NLM_F_REQUEST | (dump ? NLM_F_DUMP : 0);
  // A new number for each request lets Receive pass over what an earlier, broken-off read left in
  // the socket.
  request.header.nlmsg_seq = ++sequence_;
  request.info.ifi_family = AF_UNSPEC;
  request.info.ifi_index = index;
  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  const ssize_t sent = sendto(socket_, &request, sizeof(request), 0,
                              reinterpret_cast<const sockaddr*>(&kernel), sizeof(kernel));
  return sent == static_cast<ssize_t>(sizeof(request));
}

// Blocks until the answer is complete. A dump can span several datagrams, so the outer loop
// receives until NLMSG_DONE. True means that the kernel answered, even if with an error, so
// callers must check `*error` too.
bool LinkReader::Receive(std::vector<LinkRecord>* links, int* error) {
  *error = 0;
  for (;;) {
    const ssize_t received = recv(socket_, buffer_.data(), buffer_.size(), 0);
    if (received < 0 && errno == EINTR) continue;
    if (received <= 0) return false;
    int length = static_cast<int>(received);
    for (const auto* message = reinterpret_cast<const nlmsghdr*>(buffer_.data());
         NLMSG_OK(message, length); message = NLMSG_NEXT(message, length)) {
      if (message->nlmsg_seq != sequence_) continue;  // a stale answer
      if (message->nlmsg_type == NLMSG_DONE) return true;
      if (message->nlmsg_type == NLMSG_ERROR) {
        *error = static_cast<const nlmsgerr*>(NLMSG_DATA(message))->error;
        return true;
      }
      if (message->nlmsg_type != RTM_NEWLINK) continue;
      links->push_back(ParseLink(message));
      // A single answer has no end marker: it ends with its only message.
      if ((message->nlmsg_flags & NLM_F_MULTI) == 0) return true;
    }
  }
}

bool LinkReader::ReadAll(std::vector<LinkRecord>* links) {
  links->clear();
  if (!Open() || !Request(0, true)) return false;
  int error = 0;
  // After a false answer `*links` may hold the interfaces that arrived before the failure.
  return Receive(links, &error) && error == 0;
}

ReadResult LinkReader::ReadOne(int index, LinkRecord* link) {
  one_.clear();
  if (!Open() || !Request(index, false)) return ReadResult::Failed;
  int error = 0;
  if (!Receive(&one_, &error)) return ReadResult::Failed;
  // Only -ENODEV says that the interface does not exist; other errors say nothing about it.
  if (error == -ENODEV) return ReadResult::Gone;
  if (error != 0 || one_.empty()) return ReadResult::Failed;
  *link = one_.front();
  return ReadResult::Found;
}

LinkWatch::~LinkWatch() { Close(); }

void LinkWatch::Close() {
  if (socket_ >= 0) close(socket_);
  socket_ = -1;
}

// Changes are queued only from the first successful call on, so read the interfaces after it to
// miss none. A failed bind closes the socket, and the -1 that Close leaves is returned.
int LinkWatch::Descriptor() {
  if (socket_ >= 0) return socket_;
  socket_ = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
  if (socket_ < 0) return -1;
  sockaddr_nl local{};
  local.nl_family = AF_NETLINK;
  local.nl_groups = RTMGRP_LINK;
  if (bind(socket_, reinterpret_cast<const sockaddr*>(&local), sizeof(local)) != 0) Close();
  return socket_;
}

void LinkWatch::Drain() {
  if (socket_ < 0) return;
  char discard[8192];
  // The messages serve only as a signal, so one cut to the buffer's size loses nothing that is
  // needed.
  while (recv(socket_, discard, sizeof(discard), MSG_DONTWAIT) > 0) {
  }
}

int SetInterfaceUp(const char* name, bool up) {
  const int control = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (control < 0) return errno;
  ifreq request{};
  std::strncpy(request.ifr_name, name, IF_NAMESIZE - 1);
  int error = 0;
  // The present flags are read first so that writing them back changes IFF_UP alone.
  if (ioctl(control, SIOCGIFFLAGS, &request) != 0) {
    error = errno;
  } else {
    request.ifr_flags =
        static_cast<short>(up ? (request.ifr_flags | IFF_UP) : (request.ifr_flags & ~IFF_UP));
    // The errno is saved before close, which could overwrite it.
    if (ioctl(control, SIOCSIFFLAGS, &request) != 0) error = errno;
  }
  close(control);
  return error;
}

}  // namespace host::netlink
