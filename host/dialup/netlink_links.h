// The kernel's network interfaces through route netlink sockets: every
// interface in one dump, one interface, the byte counts of one, the
// kernel's news of every change, and bringing interfaces up or down.
//
// Sockets are opened at first use, in the network namespace the thread is
// in at that moment, and kept; buffers are kept too, so that reading the
// interfaces again allocates nothing.
#pragma once

#include <linux/netlink.h>
#include <net/if.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace host::netlink {

struct ByteCounts {
  std::uint64_t sent;
  std::uint64_t received;
};

struct LinkRecord {
  int index;
  unsigned flags;  // IFF_UP, IFF_RUNNING, IFF_LOWER_UP, ...
  char name[IF_NAMESIZE];
  std::uint32_t carrierUpCount;  // how often its carrier came up; 0 where the kernel does not say
  bool hasCounts;                // only the kernel's news carries them
  ByteCounts counts;
};

enum class ReadResult { Found, Gone, Failed };

class LinkReader {
 public:
  LinkReader() = default;
  ~LinkReader();
  LinkReader(const LinkReader&) = delete;
  LinkReader& operator=(const LinkReader&) = delete;

  // Interfaces are read without their statistics: the kernel gathers them
  // (the IPv6 ones too) for every interface it describes, which is most of
  // the cost of describing it.
  //
  // Replaces `*links` with every interface, in the kernel's order.
  bool ReadAll(std::vector<LinkRecord>* links);
  // The interface of this index; Gone when there is none.
  ReadResult ReadOne(int index, LinkRecord* link);
  // The byte counts of the interface of this index, and nothing else of it;
  // Gone when there is none.
  ReadResult ReadCounts(int index, ByteCounts* counts);
  void Close();

 private:
  bool Open();
  // Numbers the request and sends it to the kernel.
  bool Send(nlmsghdr* request);
  bool RequestLinks(int index, bool dump);
  // Receives the answer to the last request, handing each of its messages
  // to `take`; answers the negated errno of a failed request in `*error`.
  template <typename Take>
  bool Receive(Take take, int* error);

  int socket_ = -1;
  std::uint32_t sequence_ = 0;
  std::unique_ptr<char[]> buffer_;
};

// What the kernel told of an interface: how it is now, or that it is gone.
struct LinkChange {
  LinkRecord link;
  bool gone;
};

enum class NewsResult {
  Taken,   // every change told since the last take is in the list
  Lost,    // the kernel dropped news (the socket's queue overflowed)
  Failed,  // the socket cannot be read
};

// A socket that the kernel tells of every change of an interface.
class LinkWatch {
 public:
  LinkWatch() = default;
  ~LinkWatch();
  LinkWatch(const LinkWatch&) = delete;
  LinkWatch& operator=(const LinkWatch&) = delete;

  // Its descriptor, readable when news is pending; -1 when it cannot be
  // opened.
  int Descriptor();
  // Replaces `*changes` with the news pending, oldest first, without
  // waiting. After Lost or Failed the socket tells only part of what
  // changes: close it, and read every interface once a new one is open.
  NewsResult TakeNews(std::vector<LinkChange>* changes);
  void Close();

 private:
  int socket_ = -1;
  std::unique_ptr<char[]> buffer_;
};

// Sets or clears IFF_UP of the interface; answers 0 or the errno.
int SetInterfaceUp(const char* name, bool up);

}  // namespace host::netlink
