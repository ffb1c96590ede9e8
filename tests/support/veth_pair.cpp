#include "tests/support/veth_pair.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <linux/if_link.h>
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
  setsockopt(udp, SOL_SOCKET, SO_RCVBUFFORCE, &buffer, sizeof(buffer));
  // Where another socket of the test holds the address, this one still
  // sends, from a port of the kernel's choosing.
  (void)bind(udp, reinterpret_cast<const sockaddr*>(&local), sizeof(local));
  return udp;
}

// Runs `body` in the namespace; the thread goes back to its own after it.
template <typename Body>
void InNamespace(const std::string& space, Body body) {
  const int home = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
  if (EnterNamespace(space)) body();
  setns(home, CLONE_NEWNET);
  close(home);
}

std::string ReadAll(int descriptor) {
  std::string text;
  char buffer[4096];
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
    const auto equals = line.find('=');
    if (equals != std::string::npos) report[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return report;
}

// A socket made inside a namespace stays there.
int SocketIn(const std::string& space, const char* address) {
  int udp = -1;
  InNamespace(space, [&] { udp = BoundSocket(address); });
  return udp;
}

// Runs `commands`, one a line, through `ip -batch` in the namespace.
bool RunBatch(const std::string& space, const std::string& commands) {
  FILE* batch = popen(("ip -n " + space + " -batch - >/dev/null 2>&1").c_str(), "w");
  if (batch == nullptr) return false;
  const bool written = std::fwrite(commands.data(), 1, commands.size(), batch) == commands.size();
  return pclose(batch) == 0 && written;
}

unsigned Flags(const char* name) {
  const int control = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  ifreq request{};
  std::strncpy(request.ifr_name, name, IF_NAMESIZE - 1);
  const bool read = ioctl(control, SIOCGIFFLAGS, &request) == 0;
  close(control);
  return read ? static_cast<unsigned short>(request.ifr_flags) : 0;
}

}  // namespace

bool Shell(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

std::string MakeNetworkNamespace(const std::string& role) {
  const std::string name = NetworkNamespaceName(role);
  return Shell("ip netns add " + name) ? name : std::string();
}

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
  if (gprsSpace_.empty() || peerSpace_.empty()) {
    problem_ = "cannot make network namespaces here (ip netns add failed)";
    return;
  }
  const bool made =
      Shell("ip netns exec " + gprsSpace_ +
            " sysctl -qw net.ipv6.conf.all.disable_ipv6=1 net.ipv6.conf.default.disable_ipv6=1") &&
      Shell("ip netns exec " + peerSpace_ +
            " sysctl -qw net.ipv6.conf.all.disable_ipv6=1 net.ipv6.conf.default.disable_ipv6=1") &&
      Shell(InGprs() +
            "link add GPRS address 02:00:00:00:00:01 type veth peer name peer "
            "address 02:00:00:00:00:02 netns " +
            peerSpace_) &&
      Shell(InGprs() + "address add " + kGprsAddress + "/30 dev GPRS") &&
      Shell(InPeer() + "address add " + kPeerAddress + "/30 dev peer") &&
      Shell(InGprs() + "neigh add " + kPeerAddress +
            " lladdr 02:00:00:00:00:02 dev GPRS nud permanent") &&
      Shell(InPeer() + "neigh add " + kGprsAddress +
            " lladdr 02:00:00:00:00:01 dev peer nud permanent") &&
      Shell(InPeer() + "link set peer up") && Shell(InGprs() + "link set GPRS up");
  if (!made) problem_ = "cannot make the veth pair";
}

VethPair::~VethPair() {
  for (const std::string& space : {gprsSpace_, peerSpace_}) {
    if (!space.empty()) Shell("ip netns del " + space);
  }
}

int LoopbackSocket() { return BoundSocket("127.0.0.1"); }

int VethPair::GprsSocket() const { return SocketIn(gprsSpace_, kGprsAddress); }
int VethPair::PeerSocket() const { return SocketIn(peerSpace_, kPeerAddress); }

bool VethPair::GprsCounts(unsigned* sent, unsigned* received) const {
  bool read = false;
  InNamespace(gprsSpace_, [&] { read = KernelCounts("GPRS", sent, received); });
  return read;
}

// Asking the kernel for GPRS alone settles its state at once, as the host's
// requests do, instead of up to a second later.
bool VethPair::AwaitGprsRunning() const {
  return WaitUntil(
      [this] {
        Shell(InGprs() + "link show dev GPRS");
        bool running = false;
        InNamespace(gprsSpace_, [&] { running = InterfaceRunning("GPRS"); });
        return running;
      },
      kLinkPatience);
}

Report RunInGprsSpace(const VethPair& link, const GprsChildBody& body) {
  int channel[2];
  if (pipe(channel) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    Report report;
    const int peerSocket = link.PeerSocket();
    const int gprsSocket = link.GprsSocket();
    if (EnterNamespace(link.gprsSpace())) {
      body(gprsSocket, peerSocket, report);
      report["entered"] = "yes";
    }
    const std::string written = TextOf(report);
    (void)!write(channel[1], written.data(), written.size());
    _exit(0);
  }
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
  const bool entered = setns(descriptor, CLONE_NEWNET) == 0;
  close(descriptor);
  return entered;
}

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

bool KernelCounts(const char* name, unsigned* sent, unsigned* received) {
  ifaddrs* all = nullptr;
  if (getifaddrs(&all) != 0) return false;
  bool found = false;
  for (ifaddrs* each = all; each; each = each->ifa_next) {
    if (!each->ifa_addr || each->ifa_addr->sa_family != AF_PACKET || !each->ifa_data) continue;
    if (std::strcmp(each->ifa_name, name) != 0) continue;
    const auto* counts = static_cast<const rtnl_link_stats*>(each->ifa_data);
    *sent = counts->tx_bytes;
    *received = counts->rx_bytes;
    found = true;
  }
  freeifaddrs(all);
  return found;
}

bool InterfaceUp(const char* name) { return (Flags(name) & IFF_UP) != 0; }

bool InterfaceRunning(const char* name) {
  const unsigned flags = Flags(name);
  return (flags & IFF_UP) && (flags & IFF_RUNNING);
}

}  // namespace harness
