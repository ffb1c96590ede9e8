// Requests to raise a window are datagrams of eight bytes: the magic
// "WNLX" and the window's handle (its lowest bit as the asker gave it). The
// listening socket has SO_PASSCRED set, so the kernel attaches the sender's
// credentials to each datagram; a datagram without them, or from another
// user, is dropped.
#include "host/windowing/peer_windows.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <map>

#include "host/system/device_lock.h"
#include "host/windowing/peer_directory.h"
#include "platform/windows.h"

namespace host {

namespace {

// Handles that stand for other processes' windows count up from here in steps of four (0x7E000000,
// 0x7E000004 and so on), so their lowest bit is clear and free to carry kForegroundOwnedBit.
// Lookups mask that bit off first; with an odd step, two handles could mask to the same value.
constexpr std::uint32_t kFirstPeerHandle = 0x7E000000u;
constexpr std::uint32_t kPeerHandleStep = 4;
constexpr std::uint32_t kForegroundOwnedBit = 1;
constexpr char kRequestMagic[4] = {'W', 'N', 'L', 'X'};
constexpr std::size_t kRequestSize = 8;

struct RemoteWindow {
  pid_t process = 0;
  // Together with the process id this names the request socket, and it tells the process that
  // wrote an entry from a later one that was given the same id.
  std::uint64_t startTime = 0;
  std::string directory;
  std::uint32_t window = 0;
};

// Nothing locks this state, so the functions below belong on one thread. publishedPaths has two
// uses: it holds the files to unlink, and it is the list of windows that TakePeerRequests lets
// other processes raise.
struct PeerState {
  std::map<std::uint32_t, std::string> publishedPaths;  // this process's windows
  int listener = -1;
  std::string listenerPath;
  std::map<std::uint32_t, RemoteWindow> remotes;  // by the handle that stands for them
  std::uint32_t nextPeerHandle = kFirstPeerHandle;
};

PeerState state;

bool MakeAddress(const std::string& path, sockaddr_un* address) {
  *address = sockaddr_un{};
  address->sun_family = AF_UNIX;
  // The path must leave room for its terminating zero: with the 108 bytes of sun_path on Linux,
  // 107 characters fit and 108 are refused.
  if (path.size() >= sizeof address->sun_path) return false;
  std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
  return true;
}

// Runs on each publication but opens the socket once. After a failure the listener stays at -1, so
// the next published window tries again.
void Listen(const std::string& directory, std::uint64_t started) {
  if (state.listener >= 0) return;
  std::string path = directory + "/" + RequestSocketName(getpid(), started);
  sockaddr_un address{};
  if (!MakeAddress(path, &address)) return;
  int listener = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (listener < 0) return;
  int enable = 1;
  // bind fails on a path that exists, so a socket file left there has to go first.
  unlink(path.c_str());
  // SO_PASSCRED is set before bind gives the socket its name, so no datagram can be sent to that
  // path before credentials are asked for.
  if (setsockopt(listener, SOL_SOCKET, SO_PASSCRED, &enable, sizeof enable) != 0 ||
      bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      chmod(path.c_str(), 0600) != 0) {
    close(listener);
    return;
  }
  state.listener = listener;
  state.listenerPath = path;
}

bool TextMatches(LPCWSTR wanted, const std::u16string& have) {
  return wanted == nullptr || have == wanted;
}

// Gives a remote window the same handle on repeated lookups by searching the known records for its
// process and window before a new number is used up.
HWND HandleFor(const RemoteWindow& remote) {
  for (const auto& [handle, known] : state.remotes) {
    if (known.process == remote.process && known.window == remote.window) {
      return static_cast<HWND>(handle);
    }
  }
  std::uint32_t handle = state.nextPeerHandle;
  state.nextPeerHandle += kPeerHandleStep;
  state.remotes[handle] = remote;
  return static_cast<HWND>(handle);
}

// The credentials of one datagram tell who sent it.
bool ReadRequest(std::uint32_t* window, bool* fromThisUser) {
  unsigned char payload[kRequestSize];
  alignas(cmsghdr) unsigned char control[CMSG_SPACE(sizeof(ucred))];
  iovec part{payload, sizeof payload};
  msghdr message{};
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  // A failed read, which includes an empty queue because the call does not wait, is the false that
  // ends the loop in TakePeerRequests.
  ssize_t length = recvmsg(state.listener, &message, MSG_DONTWAIT);
  if (length < 0) return false;
  *fromThisUser = false;
  for (cmsghdr* header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
    if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_CREDENTIALS) continue;
    ucred credentials{};
    std::memcpy(&credentials, CMSG_DATA(header), sizeof credentials);
    *fromThisUser = credentials.uid == getuid();
  }
  bool wellFormed = length == static_cast<ssize_t>(kRequestSize) &&
                    std::memcmp(payload, kRequestMagic, sizeof kRequestMagic) == 0;
  // A malformed datagram is reported as not from this user while the function still returns true:
  // the caller skips it and goes on to the next one. The window value read below means nothing in
  // that case.
  if (!wellFormed) *fromThisUser = false;
  std::memcpy(window, payload + sizeof kRequestMagic, sizeof *window);
  return true;
}

}  // namespace

// The file name depends on the process and the handle alone, so publishing a window again with a
// new title goes to the same path. Without a peer directory or a start time the window stays
// unpublished.
void PublishWindow(HWND window, const std::u16string& className, const std::u16string& title) {
  std::optional<std::string> directory = PeerDirectory();
  std::optional<std::uint64_t> started = ProcessStartTime(getpid());
  if (!directory || !started) return;
  Listen(*directory, *started);
  PeerEntry entry{getpid(), *started, static_cast<std::uint32_t>(window), className, title};
  std::string path = *directory + "/" + EntryFileName(getpid(), window);
  if (WriteEntry(path, entry)) state.publishedPaths[window] = path;
}

// Removes the file and the record together, so from here on requests to raise this window are
// ignored. A window that was not published is left alone.
void WithdrawWindow(HWND window) {
  auto found = state.publishedPaths.find(window);
  if (found == state.publishedPaths.end()) return;
  unlink(found->second.c_str());
  state.publishedPaths.erase(found);
}

// Answers the first entry whose class and title both match exactly; a null argument matches any
// text. The search also cleans up, unlinking entries whose process has ended.
HWND FindPeerWindow(LPCWSTR className, LPCWSTR title) {
  std::optional<std::string> directory = PeerDirectory();
  if (!directory) return HWND{};
  RemoveStaleRequestSockets(*directory);
  for (const FoundEntry& found : ReadEntries(*directory)) {
    const PeerEntry& entry = found.entry;
    // A live process is the one that wrote the entry only if it started then.
    if (!ProcessRunsSince(entry.process, entry.startTime)) {
      unlink(found.path.c_str());
      continue;
    }
    if (entry.process == getpid()) continue;  // this process's windows are found locally
    if (TextMatches(className, entry.className) && TextMatches(title, entry.title)) {
      return HandleFor(RemoteWindow{entry.process, entry.startTime, *directory, entry.window});
    }
  }
  return HWND{};
}

// The record carries window 0, so HandleFor finds it again and repeated calls for the same holder
// give the same handle.
HWND DeviceHolderWindow() {
  const pid_t holder = DeviceHolder();
  const std::optional<std::string> directory = PeerDirectory();
  const std::optional<std::uint64_t> started = ProcessStartTime(holder);
  return HandleFor(RemoteWindow{holder, started.value_or(0), directory.value_or(""), 0});
}

bool IsPeerWindow(HWND window) {
  return state.remotes.count(static_cast<std::uint32_t>(window) & ~kForegroundOwnedBit) != 0;
}

// True means that the datagram was handed to the other process's socket, not that the window came
// to the front: the receiver still decides in TakePeerRequests.
bool RaisePeerWindow(HWND window) {
  auto found = state.remotes.find(static_cast<std::uint32_t>(window) & ~kForegroundOwnedBit);
  if (found == state.remotes.end()) return false;
  const RemoteWindow& remote = found->second;
  std::string path = remote.directory + "/" + RequestSocketName(remote.process, remote.startTime);
  struct stat status {};
  sockaddr_un address{};
  // lstat looks at the path itself and does not follow a symbolic link, so a request goes out only
  // when the path is a socket owned by this user.
  bool trusted =
      lstat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode) && status.st_uid == getuid();
  if (!trusted || !MakeAddress(path, &address)) return false;
  unsigned char payload[kRequestSize];
  // The caller's lowest bit moves over to the remote handle: asked with 0x7E000005 for a remote
  // window 0x10, this sends 0x11. The receiver looks up 0x10 and passes 0x11 to
  // SetForegroundWindow.
  std::uint32_t asked = remote.window | (static_cast<std::uint32_t>(window) & kForegroundOwnedBit);
  std::memcpy(payload, kRequestMagic, sizeof kRequestMagic);
  std::memcpy(payload + sizeof kRequestMagic, &asked, sizeof asked);
  int sender = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (sender < 0) return false;
  // With MSG_DONTWAIT a full queue at the receiver makes this fail at once instead of blocking the
  // thread.
  ssize_t sent = sendto(sender, payload, sizeof payload, MSG_DONTWAIT,
                        reinterpret_cast<const sockaddr*>(&address), sizeof address);
  close(sender);
  return sent == static_cast<ssize_t>(sizeof payload);
}

int PeerRequestDescriptor() { return state.listener; }

// Empties the socket in one call, so a single wake-up serves all the requests that are waiting.
// The handles returned still have the lowest bit as the asker sent it.
std::vector<HWND> TakePeerRequests() {
  std::vector<HWND> raised;
  std::uint32_t asked = 0;
  bool fromThisUser = false;
  while (state.listener >= 0 && ReadRequest(&asked, &fromThisUser)) {
    bool ours = state.publishedPaths.count(asked & ~kForegroundOwnedBit) != 0;
    if (!fromThisUser || !ours) continue;
    SetForegroundWindow(static_cast<HWND>(asked));
    raised.push_back(static_cast<HWND>(asked));
  }
  return raised;
}

// The files must be unlinked while their paths are still known, so the state is cleared last.
// Numbering then starts again at kFirstPeerHandle, so a peer handle kept from before may come to
// stand for another window. The listener's descriptor has to be unwatched before this closes it.
void ResetPeerWindows() {
  for (const auto& [window, path] : state.publishedPaths) unlink(path.c_str());
  if (state.listener >= 0) {
    close(state.listener);
    unlink(state.listenerPath.c_str());
  }
  state = PeerState{};
}

}  // namespace host
