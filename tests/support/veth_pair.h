// A link of the test's own for the Linux interface provider: two network
// namespaces joined by a veth pair, its end named GPRS in the first and
// "peer" in the second, with fixed addresses and neighbours and no IPv6, so
// that nothing but the test's datagrams crosses it. Making namespaces needs
// root; without it the pair says why and the test skips.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace harness {

inline constexpr char kGprsAddress[] = "10.200.0.1";
inline constexpr char kPeerAddress[] = "10.200.0.2";
// A UDP datagram on the wire: Ethernet 14, IPv4 20 and UDP 8 bytes around
// the payload.
inline constexpr int kFrameOverhead = 14 + 20 + 8;

// One veth pair: its end `name` with `address`/30 and a fixed hardware
// address, its peer likewise, each the other's permanent neighbour.
struct VethLink {
  const char* name;
  const char* address;
  const char* hardware;
  const char* peerName;
  const char* peerAddress;
  const char* peerHardware;
};
inline constexpr VethLink kGprsLink{"GPRS", kGprsAddress, "02:00:00:00:00:01",
                                    "peer", kPeerAddress, "02:00:00:00:00:02"};

// Where `ip netns` keeps the named network namespaces.
inline constexpr char kNetworkNamespaceFolder[] = "/var/run/netns/";

// Runs a command of the shell, its output dropped; answers whether it worked.
bool Shell(const std::string& command);

// Makes the pair, its end in `space` and its peer in `peerSpace`, both up.
bool MakeVethLink(const std::string& space, const std::string& peerSpace, const VethLink& link);

// Makes a network namespace named for `role` by NetworkNamespaceName (so
// that the end of the test run removes it, whatever happens to its maker)
// and answers its name; empty when it cannot be made. Needs root.
std::string MakeNetworkNamespace(const std::string& role);

// Makes `count` more veth pairs, every end up: <prefix>0, <prefix>1, ... in
// the namespace `space`, each with its peer <prefix>N-peer in `peerSpace`.
// One `ip -batch` in each namespace makes a thousand in well under a second.
bool MakeVethLinks(const std::string& space, const std::string& peerSpace,
                   const std::string& prefix, int count);

class VethPair {
 public:
  // Makes the namespaces and the pair, both ends up.
  VethPair();
  // Removes the namespaces, and with them the pair.
  ~VethPair();
  VethPair(const VethPair&) = delete;
  VethPair& operator=(const VethPair&) = delete;

  // Empty when the pair was made; otherwise why not.
  const std::string& problem() const { return problem_; }
  const std::string& gprsSpace() const { return gprsSpace_; }
  const std::string& peerSpace() const { return peerSpace_; }
  // "ip -n <namespace> " for the commands of either end.
  std::string InGprs() const { return "ip -n " + gprsSpace_ + " "; }
  std::string InPeer() const { return "ip -n " + peerSpace_ + " "; }

  // A UDP socket bound to the end's address, made in its namespace; the
  // calling thread stays in the namespace it was in.
  int GprsSocket() const;
  int PeerSocket() const;
  // The kernel's byte counts of GPRS, read in its namespace.
  bool GprsCounts(unsigned* sent, unsigned* received) const;
  // Waits until GPRS runs (within the test's time limit): after it was
  // brought up, the kernel says so a moment later.
  bool AwaitGprsRunning() const;

 private:
  std::string gprsSpace_;
  std::string peerSpace_;
  std::string problem_;
};

// What a child reported, by key.
using Report = std::map<std::string, std::string>;
using GprsChildBody = std::function<void(int gprsSocket, int peerSocket, Report& report)>;

// Runs `body` in a forked child inside the pair's GPRS namespace, with UDP
// sockets of both ends ready, and answers what it reported; "entered" is
// "yes" once the child was in the namespace and the body returned. The
// namespaces stay the parent's to remove, whatever the child did.
Report RunInGprsSpace(const VethPair& link, const GprsChildBody& body);

// A UDP socket on 127.0.0.1 of the calling thread's namespace, to send to.
int LoopbackSocket();
// A UDP socket bound to `address`, made in the named namespace, where it
// stays; the calling thread stays in the namespace it was in.
int UdpSocketIn(const std::string& space, const char* address);
// Moves the calling thread into the named network namespace.
bool EnterNamespace(const std::string& name);
// Runs `body` on the calling thread inside the named namespace; the thread
// goes back to its own namespace after it.
void InNamespace(const std::string& space, const std::function<void()>& body);
// Sends `count` datagrams of `payload` bytes to the other end's port.
void SendDatagrams(int udp, const char* to, int count, int payload);
// The kernel's own 64-bit byte counts of an interface of the calling
// thread's namespace, read over route netlink without the host.
bool KernelCounts(const char* name, std::uint64_t* sent, std::uint64_t* received);
// The same counts cut to 32 bits.
bool KernelCounts(const char* name, unsigned* sent, unsigned* received);
// The interface is up (IFF_UP), in the calling thread's namespace.
bool InterfaceUp(const char* name);
// Brings the interface of the calling thread's namespace up or down at once,
// without a command in between.
bool SetInterfaceUp(const char* name, bool up);
// The interface is up and running (IFF_RUNNING), in the calling thread's
// namespace.
bool InterfaceRunning(const char* name);
// Waits (within the test's time limit) until the interface of the named namespace
// runs: after it was brought up, the kernel says so a moment later.
bool AwaitInterfaceRunning(const std::string& space, const char* name);

}  // namespace harness
