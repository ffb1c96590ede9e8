/*
 * Builds linked network namespaces with the `ip` tool and gives tests sockets, traffic and kernel
 * counters inside them. Links are made from text piped to `ip -batch`, while flags and byte counts
 * come straight from the kernel by ioctl and route netlink. Those queries concern the calling
 * thread's namespace, so InNamespace moves the thread in, runs the work and moves it back; a
 * socket made there stays behind in that namespace. The sockets and counts of a VethPair are of
 * use only when its problem is empty after construction.
 */
#include "tests/support/veth_pair.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/if_link.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "tests/support/temporary_home.h"
#include "tests/support/wenlox_process.h"

namespace harness {

namespace {

// BoundSocket binds this port and SendDatagrams aims at it, so two ends reach each other without
// passing a port around.
constexpr int kPort = 9000;
// Settling a link's state takes the lock that the kernel also holds while it
// tears down other tests' namespaces, which can take seconds.
constexpr auto kLinkPatience = std::chrono::seconds(20);

int BoundSocket(const char* address) {
  const int udp = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_port = htons(kPort);
  inet_pton(AF_INET, address, &local.sin_addr);
  const int buffer = 4 << 20;
  // SO_RCVBUFFORCE may go past the system's limit for receive buffers but needs privilege. The
  // result is not looked at: without the privilege the socket keeps its default size instead of 4
  // << 20 = 4194304 bytes.
  setsockopt(udp, SOL_SOCKET, SO_RCVBUFFORCE, &buffer, sizeof(buffer));
  // Where another socket of the test holds the address, this one still
  // sends, from a port of the kernel's choosing.
  (void)bind(udp, reinterpret_cast<const sockaddr*>(&local), sizeof(local));
  return udp;
}

std::string ReadAll(int descriptor) {
  std::string text;
  char buffer[4096];
  // read() answers 0 only when every write end of the pipe is closed, so the caller must close its
  // own copy first. An error also ends the loop and keeps the text read so far.
  for (ssize_t got; (got = read(descriptor, buffer, sizeof(buffer))) > 0;) {
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text;
}

// One "key=value" line each.
std::string TextOf(const Report& report) {
  std::ostringstream text;
  for (const auto& [key, value] : report) text << key << '=' << value << '\n';
  return text.str();
}

Report ReportOf(const std::string& text) {
  Report report;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // The first '=' splits the line, so "a=b=c" gives the key "a" and the value "b=c". Keys
    // therefore must not contain '=', and neither keys nor values a line break.
    const auto equals = line.find('=');
    if (equals != std::string::npos) report[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return report;
}

// Runs `commands`, one a line, through `ip -batch` in the namespace.
bool RunBatch(const std::string& space, const std::string& commands) {
  FILE* batch = popen(("ip -n " + space + " -batch - >/dev/null 2>&1").c_str(), "w");
  if (batch == nullptr) return false;
  const bool written = std::fwrite(commands.data(), 1, commands.size(), batch) == commands.size();
  // pclose comes first in the condition so that it runs even after a short write: it flushes the
  // rest of the commands, ends the input of `ip` and waits for its exit status.
  return pclose(batch) == 0 && written;
}

unsigned Flags(const char* name) {
  const int control = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  ifreq request{};
  // The request is zeroed and at most IF_NAMESIZE - 1 characters are copied, so the name stays
  // terminated.
  std::strncpy(request.ifr_name, name, IF_NAMESIZE - 1);
  const bool read = ioctl(control, SIOCGIFFLAGS, &request) == 0;
  close(control);
  // ifr_flags is a signed short; going through unsigned short keeps a set top bit from spreading
  // into the upper half of the result. An interface that cannot be read gives 0, which callers see
  // as down.
  return read ? static_cast<unsigned short>(request.ifr_flags) : 0;
}

// The 64-bit statistics of the interface of this index, from the kernel's
// answer to one request for it.
bool ReadStatistics(int index, rtnl_link_stats64* statistics) {
  const int route = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
  if (route < 0) return false;
  struct {
    nlmsghdr header;
    ifinfomsg link;
  } request{};
  request.header.nlmsg_len = sizeof(request);
  request.header.nlmsg_type = RTM_GETLINK;
  // Without NLM_F_DUMP the index selects a single interface and the kernel answers with one
  // message, so one recv is enough.
  request.header.nlmsg_flags = NLM_F_REQUEST;
  request.link.ifi_family = AF_UNSPEC;
  request.link.ifi_index = index;
  alignas(nlmsghdr) char answer[32768];
  const bool asked = send(route, &request, sizeof(request), 0) == sizeof(request);
  const ssize_t got = asked ? recv(route, answer, sizeof(answer), 0) : -1;
  close(route);
  const auto* header = reinterpret_cast<const nlmsghdr*>(answer);
  // An unknown index is answered by an error message, which the type check turns away before its
  // bytes are taken for a link.
  if (got <= 0 || !NLMSG_OK(header, static_cast<unsigned>(got)) ||
      header->nlmsg_type != RTM_NEWLINK) {
    return false;
  }
  const auto* link = static_cast<const ifinfomsg*>(NLMSG_DATA(header));
  // RTA_NEXT subtracts each attribute from this length, and RTA_OK ends the walk when too little
  // is left for another.
  int length = static_cast<int>(IFLA_PAYLOAD(header));
  for (const rtattr* attribute = IFLA_RTA(link); RTA_OK(attribute, length);
       attribute = RTA_NEXT(attribute, length)) {
    if (attribute->rta_type != IFLA_STATS64) continue;
    // Attributes are aligned to 4 bytes only, while the statistics hold 64-bit fields, so they are
    // copied out rather than read in place.
    std::memcpy(statistics, RTA_DATA(attribute), sizeof(*statistics));
    return true;
  }
  return false;
}

}  // namespace

bool Shell(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// The first batch creates the peer directly in `peerSpace`, so it has to finish before the second
// can configure it there. Permanent neighbour entries on both sides spare the ends any address
// resolution traffic. The && chain stops at the first batch that fails.
bool MakeVethLink(const std::string& space, const std::string& peerSpace, const VethLink& link) {
  const std::string end = link.name;
  const std::string peer = link.peerName;
  return RunBatch(space, "link add " + end + " address " + link.hardware + " type veth peer name " +
                             peer + " address " + link.peerHardware + " netns " + peerSpace +
                             "\naddress add " + link.address + "/30 dev " + end + "\nneigh add " +
                             link.peerAddress + " lladdr " + link.peerHardware + " dev " + end +
                             " nud permanent\n") &&
         RunBatch(peerSpace, "address add " + std::string(link.peerAddress) + "/30 dev " + peer +
                                 "\nneigh add " + link.address + " lladdr " + link.hardware +
                                 " dev " + peer + " nud permanent\nlink set " + peer + " up\n") &&
         RunBatch(space, "link set " + end + " up\n");
}

std::string MakeNetworkNamespace(const std::string& role) {
  const std::string name = NetworkNamespaceName(role);
  return Shell("ip netns add " + name) ? name : std::string();
}

// Interface names hold at most 15 characters and "-peer" takes 5, which leaves 10 for the prefix
// and the index together. The peers are brought up in a second batch because they exist in
// `peerSpace` only after the first.
bool MakeVethLinks(const std::string& space, const std::string& peerSpace,
                   const std::string& prefix, int count) {
  std::string ends;
  std::string peers;
  for (int index = 0; index < count; ++index) {
    const std::string name = prefix + std::to_string(index);
    ends.append("link add ").append(name).append(" type veth peer name ").append(name);
    ends.append("-peer netns ")
        .append(peerSpace)
        .append("\nlink set ")
        .append(name)
        .append(" up\n");
    peers.append("link set ").append(name).append("-peer up\n");
  }
  return RunBatch(space, ends) && RunBatch(peerSpace, peers);
}

VethPair::VethPair() {
  if (geteuid() != 0) {
    problem_ = "making network namespaces needs root";
    return;
  }
  gprsSpace_ = MakeNetworkNamespace("gprs");
  peerSpace_ = MakeNetworkNamespace("peer");
  // When just one namespace was made, its name is kept, so the destructor still removes it.
  if (gprsSpace_.empty() || peerSpace_.empty()) {
    problem_ = "cannot make network namespaces here (ip netns add failed)";
    return;
  }
  // IPv6 goes off before the link exists: the "default" setting is what interfaces created later
  // start with, so the new ends send no IPv6 traffic of their own.
  const bool made =
      Shell("ip netns exec " + gprsSpace_ +
            " sysctl -qw net.ipv6.conf.all.disable_ipv6=1 net.ipv6.conf.default.disable_ipv6=1") &&
      Shell("ip netns exec " + peerSpace_ +
            " sysctl -qw net.ipv6.conf.all.disable_ipv6=1 net.ipv6.conf.default.disable_ipv6=1") &&
      MakeVethLink(gprsSpace_, peerSpace_, kGprsLink);
  if (!made) problem_ = "cannot make the veth pair";
}

VethPair::~VethPair() {
  for (const std::string& space : {gprsSpace_, peerSpace_}) {
    if (!space.empty()) Shell("ip netns del " + space);
  }
}

int LoopbackSocket() { return BoundSocket("127.0.0.1"); }

// The caller owns the descriptor and closes it. It is -1 when the namespace could not be entered,
// since the body then does not run.
int UdpSocketIn(const std::string& space, const char* address) {
  int udp = -1;
  InNamespace(space, [&] { udp = BoundSocket(address); });
  return udp;
}

int VethPair::GprsSocket() const { return UdpSocketIn(gprsSpace_, kGprsAddress); }
int VethPair::PeerSocket() const { return UdpSocketIn(peerSpace_, kPeerAddress); }

bool VethPair::GprsCounts(unsigned* sent, unsigned* received) const {
  bool read = false;
  InNamespace(gprsSpace_, [&] { read = KernelCounts("GPRS", sent, received); });
  return read;
}

bool VethPair::AwaitGprsRunning() const { return AwaitInterfaceRunning(gprsSpace_, "GPRS"); }

Report RunInGprsSpace(const VethPair& link, const GprsChildBody& body) {
  int channel[2];
  if (pipe(channel) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    Report report;
    const int peerSocket = link.PeerSocket();
    const int gprsSocket = link.GprsSocket();
    // Both sockets were made before this move and keep their own namespaces, so the peer's still
    // works from inside the GPRS one.
    if (EnterNamespace(link.gprsSpace())) {
      body(gprsSocket, peerSocket, report);
      report["entered"] = "yes";
    }
    const std::string written = TextOf(report);
    (void)!write(channel[1], written.data(), written.size());
    // _exit skips destructors and exit handlers, so the child neither removes the parent's
    // namespaces nor flushes its copy of the parent's buffered output.
    _exit(0);
  }
  // The parent's write end must be closed before ReadAll, which would otherwise wait for ever for
  // the end of the pipe. Reading comes before waitpid because a child with more text than the pipe
  // holds blocks until it is drained.
  close(channel[1]);
  const std::string text = ReadAll(channel[0]);
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return ReportOf(text);
}

bool EnterNamespace(const std::string& name) {
  const int descriptor = open((kNetworkNamespaceFolder + name).c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return false;
  // setns moves the calling thread alone; other threads stay where they are. The thread's
  // membership does not depend on the descriptor, which can be closed at once.
  const bool entered = setns(descriptor, CLONE_NEWNET) == 0;
  close(descriptor);
  return entered;
}

void InNamespace(const std::string& space, const std::function<void()>& body) {
  // Opened before the move, because afterwards the same path would name the new namespace. It is
  // the thread's own entry, as threads of one process can be in different namespaces. A caller
  // learns that the body did not run only from what the body would have set.
  const int home = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
  if (EnterNamespace(space)) body();
  setns(home, CLONE_NEWNET);
  close(home);
}

// Ten datagrams of 100 bytes add 10 * (100 + kFrameOverhead) = 1420 bytes to the interface's
// count.
void SendDatagrams(int udp, const char* to, int count, int payload) {
  sockaddr_in peer{};
  peer.sin_family = AF_INET;
  peer.sin_port = htons(kPort);
  inet_pton(AF_INET, to, &peer.sin_addr);
  const std::string data(static_cast<std::size_t>(payload), 'w');
  for (int sent = 0; sent < count; ++sent) {
    sendto(udp, data.data(), data.size(), 0, reinterpret_cast<const sockaddr*>(&peer),
           sizeof(peer));
  }
}

bool KernelCounts(const char* name, std::uint64_t* sent, std::uint64_t* received) {
  const unsigned index = if_nametoindex(name);
  rtnl_link_stats64 statistics{};
  if (index == 0 || !ReadStatistics(static_cast<int>(index), &statistics)) return false;
  *sent = statistics.tx_bytes;
  *received = statistics.rx_bytes;
  return true;
}

bool KernelCounts(const char* name, unsigned* sent, unsigned* received) {
  std::uint64_t wideSent = 0, wideReceived = 0;
  // Reading into wide variables first leaves the caller's values untouched on failure. The casts
  // keep the low 32 bits: 4294967301 becomes 5.
  if (!KernelCounts(name, &wideSent, &wideReceived)) return false;
  *sent = static_cast<unsigned>(wideSent);
  *received = static_cast<unsigned>(wideReceived);
  return true;
}

bool InterfaceUp(const char* name) { return (Flags(name) & IFF_UP) != 0; }

bool SetInterfaceUp(const char* name, bool up) {
  const int control = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  ifreq request{};
  std::strncpy(request.ifr_name, name, IF_NAMESIZE - 1);
  // SIOCSIFFLAGS replaces the whole set of flags, so the present ones are read first and only
  // IFF_UP is changed.
  bool set = ioctl(control, SIOCGIFFLAGS, &request) == 0;
  if (set) {
    request.ifr_flags =
        static_cast<short>(up ? request.ifr_flags | IFF_UP : request.ifr_flags & ~IFF_UP);
    set = ioctl(control, SIOCSIFFLAGS, &request) == 0;
  }
  close(control);
  return set;
}

bool InterfaceRunning(const char* name) {
  const unsigned flags = Flags(name);
  return (flags & IFF_UP) && (flags & IFF_RUNNING);
}

// Asking the kernel for the interface alone settles its state at once, as
// the host's requests do, instead of up to a second after its carrier came
// up.
bool AwaitInterfaceRunning(const std::string& space, const char* name) {
  return WaitUntil(
      [&] {
        bool running = false;
        InNamespace(space, [&] {
          std::uint64_t sent = 0, received = 0;
          // The counts are thrown away: KernelCounts is called for its netlink request, which
          // settles the state, and so has to stand before InterfaceRunning.
          running = KernelCounts(name, &sent, &received) && InterfaceRunning(name);
        });
        return running;
      },
      kLinkPatience);
}

}  // namespace harness
