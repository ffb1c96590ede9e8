// The kernel's network interfaces through a route netlink socket: their
// names, flags and byte counts in one dump, and bringing them up or down.
//
// Sockets are opened at first use, in the network namespace the thread is
// in at that moment, and kept; buffers are kept too, so that reading the
// interfaces again allocates nothing.
#pragma once

#include <net/if.h>

#include <cstdint>
#include <vector>

namespace host::netlink {

struct LinkRecord {
  int index;
  unsigned flags;  // IFF_UP, IFF_RUNNING, IFF_LOWER_UP, ...
  char name[IF_NAMESIZE];
  std::uint32_t carrierUpCount;  // how often its carrier came up; 0 where the kernel does not say
  std::uint64_t sentBytes;
  std::uint64_t receivedBytes;
};

enum class ReadResult { Found, Gone, Failed };

class LinkReader {
 public:
  LinkReader() = default;
  ~LinkReader();
  LinkReader(const LinkReader&) = delete;
  LinkReader& operator=(const LinkReader&) = delete;

  // Replaces `*links` with every interface, in the kernel's order.
  bool ReadAll(std::vector<LinkRecord>* links);
  // The interface of this index; Gone when there is none.
  ReadResult ReadOne(int index, LinkRecord* link);
  void Close();

 private:
  bool Open();
  bool Request(int index, bool dump);
  // Receives the answer to the last request, adding each interface to
  // `*links`; answers the negated errno of a failed request in `*error`.
  bool Receive(std::vector<LinkRecord>* links, int* error);

  int socket_ = -1;
  std::uint32_t sequence_ = 0;
  std::vector<char> buffer_;
  std::vector<LinkRecord> one_;
};

// A socket told of every change of an interface, to wait on.
class LinkWatch {
 public:
  LinkWatch() = default;
  ~LinkWatch();
  LinkWatch(const LinkWatch&) = delete;
  LinkWatch& operator=(const LinkWatch&) = delete;

  // Its descriptor, readable when a change is pending; -1 when it cannot be
  // opened.
  int Descriptor();
  // Reads every pending change, so that the descriptor waits again.
  void Drain();
  void Close();

 private:
  int socket_ = -1;
};

// Sets or clears IFF_UP of the interface; answers 0 or the errno.
int SetInterfaceUp(const char* name, bool up);

}  // namespace host::netlink
