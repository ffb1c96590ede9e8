// A request to raise a window is a datagram of the magic "WNLX", the
// window's handle (its lowest bit as the asker gave it), the asker's user
// time and then its startup id, which may be empty. A
// question is "WNLQ" and its text; the answer, "WNLA" and its text, goes
// back to the address the question came from. Every socket of the channel
// has SO_PASSCRED set, so the kernel attaches the sender's credentials to
// each datagram (and gives an asker's unbound socket an address of its
// own); a request without them, or from another user, is dropped, and so is
// an answer that does not come from the process asked.
#include "host/peers/peer_windows.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <map>

#include "host/peers/peer_directory.h"

namespace host {

namespace {

constexpr std::uint32_t kFirstPeerHandle = 0x7E000000u;
constexpr std::uint32_t kPeerHandleStep = 4;
constexpr std::uint32_t kForegroundOwnedBit = 1;
constexpr std::size_t kMagicSize = 4;
constexpr char kRaiseMagic[kMagicSize + 1] = "WNLX";
constexpr char kQuestionMagic[kMagicSize + 1] = "WNLQ";
constexpr char kAnswerMagic[kMagicSize + 1] = "WNLA";
constexpr std::size_t kRaiseHeadSize = kMagicSize + 2 * sizeof(std::uint32_t);

struct RemoteWindow {
  pid_t process = 0;
  std::uint64_t startTime = 0;
  std::string directory;
  std::uint32_t window = 0;
};

struct PeerState {
  std::map<std::uint32_t, std::string> publishedPaths;  // this process's windows
  int listener = -1;
  std::string listenerPath;
  std::map<std::uint32_t, RemoteWindow> remotes;  // by the handle that stands for them
  std::uint32_t nextPeerHandle = kFirstPeerHandle;
  PeerAnswer answer;
  RaiseRequested raise;
};

// One datagram as it came: its bytes, who sent it and from where.
struct Datagram {
  std::string payload;
  sockaddr_un sender{};
  socklen_t senderLength = 0;
  bool hasCredentials = false;
  ucred credentials{};
};

PeerState state;

bool MakeAddress(const std::string& path, sockaddr_un* address) {
  *address = sockaddr_un{};
  address->sun_family = AF_UNIX;
  if (path.size() >= sizeof address->sun_path) return false;
  std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
  return true;
}

void Listen(const std::string& directory, std::uint64_t started) {
  if (state.listener >= 0) return;
  std::string path = directory + "/" + RequestSocketName(getpid(), started);
  sockaddr_un address{};
  if (!MakeAddress(path, &address)) return;
  int listener = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (listener < 0) return;
  int enable = 1;
  unlink(path.c_str());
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

// Takes one datagram without waiting; false when none is there.
bool Receive(int socket, Datagram* datagram) {
  datagram->payload.resize(kMagicSize + kLargestPeerMessage);
  alignas(cmsghdr) unsigned char control[CMSG_SPACE(sizeof(ucred))];
  iovec part{datagram->payload.data(), datagram->payload.size()};
  msghdr message{};
  message.msg_name = &datagram->sender;
  message.msg_namelen = sizeof datagram->sender;
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  const ssize_t length = recvmsg(socket, &message, MSG_DONTWAIT);
  if (length < 0) return false;
  datagram->payload.resize(static_cast<std::size_t>(length));
  datagram->senderLength = message.msg_namelen;
  datagram->hasCredentials = false;
  for (cmsghdr* header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
    if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_CREDENTIALS) continue;
    std::memcpy(&datagram->credentials, CMSG_DATA(header), sizeof datagram->credentials);
    datagram->hasCredentials = true;
  }
  return true;
}

bool FromThisUser(const Datagram& datagram) {
  return datagram.hasCredentials && datagram.credentials.uid == getuid();
}

// The text after a magic, when the datagram begins with it.
std::optional<std::string> TextAfter(const std::string& payload, const char* magic) {
  if (payload.compare(0, kMagicSize, magic, kMagicSize) != 0) return std::nullopt;
  return payload.substr(kMagicSize);
}

struct RaiseRequest {
  std::uint32_t window = 0;
  Activation activation;
};

// A request to raise a window of this process.
std::optional<RaiseRequest> RaiseRequestIn(const std::string& payload) {
  if (payload.size() < kRaiseHeadSize || !TextAfter(payload, kRaiseMagic)) return std::nullopt;
  RaiseRequest request;
  std::memcpy(&request.window, payload.data() + kMagicSize, sizeof request.window);
  std::memcpy(&request.activation.userTime, payload.data() + kMagicSize + sizeof request.window,
              sizeof request.activation.userTime);
  request.activation.startupId = payload.substr(kRaiseHeadSize);
  if (state.publishedPaths.count(request.window & ~kForegroundOwnedBit) == 0) return std::nullopt;
  return request;
}

std::string RaisePayload(std::uint32_t window, const Activation& activation) {
  std::string payload(kRaiseMagic, kMagicSize);
  payload.append(reinterpret_cast<const char*>(&window), sizeof window);
  payload.append(reinterpret_cast<const char*>(&activation.userTime), sizeof activation.userTime);
  return payload + activation.startupId.substr(0, kLargestPeerMessage);
}

void Answer(const Datagram& question, const std::string& text) {
  const std::string answer = kAnswerMagic + text.substr(0, kLargestPeerMessage);
  sendto(state.listener, answer.data(), answer.size(), MSG_DONTWAIT,
         reinterpret_cast<const sockaddr*>(&question.sender), question.senderLength);
}

// The listening socket of the process that owns a remote window, when it
// belongs to this user.
bool PeerAddress(const RemoteWindow& remote, sockaddr_un* address) {
  const std::string path =
      remote.directory + "/" + RequestSocketName(remote.process, remote.startTime);
  struct stat status {};
  const bool trusted =
      lstat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode) && status.st_uid == getuid();
  return trusted && MakeAddress(path, address);
}

const RemoteWindow* RemoteOf(HWND window) {
  const auto found = state.remotes.find(static_cast<std::uint32_t>(window) & ~kForegroundOwnedBit);
  return found == state.remotes.end() ? nullptr : &found->second;
}

// Sends one datagram from `socket` to the remote's process.
bool SendTo(int socket, const RemoteWindow& remote, const std::string& payload) {
  sockaddr_un address{};
  if (!PeerAddress(remote, &address)) return false;
  const ssize_t sent = sendto(socket, payload.data(), payload.size(), MSG_DONTWAIT,
                              reinterpret_cast<const sockaddr*>(&address), sizeof address);
  return sent == static_cast<ssize_t>(payload.size());
}

// Waits for the answer of the remote's process on `socket`, ignoring any
// other datagram, until `deadline`. The asker waits in real time whatever
// clock its device runs on.
std::optional<std::string> AwaitAnswer(int socket, const RemoteWindow& remote,
                                       std::chrono::steady_clock::time_point deadline) {
  using namespace std::chrono;
  Datagram datagram;
  for (auto now = steady_clock::now(); now < deadline; now = steady_clock::now()) {
    pollfd readable{socket, POLLIN, 0};
    const auto remaining = duration_cast<milliseconds>(deadline - now).count() + 1;
    if (poll(&readable, 1, static_cast<int>(remaining)) <= 0) continue;
    while (Receive(socket, &datagram)) {
      const bool fromPeer = FromThisUser(datagram) && datagram.credentials.pid == remote.process;
      std::optional<std::string> answer = TextAfter(datagram.payload, kAnswerMagic);
      if (fromPeer && answer) return answer;
    }
  }
  return std::nullopt;
}

}  // namespace

void PublishWindow(HWND window, const std::u16string& className, const std::u16string& title) {
  std::optional<std::string> directory = PeerDirectory();
  std::optional<std::uint64_t> started = ProcessStartTime(getpid());
  if (!directory || !started) return;
  Listen(*directory, *started);
  PeerEntry entry{getpid(), *started, static_cast<std::uint32_t>(window), className, title};
  std::string path = *directory + "/" + EntryFileName(getpid(), window);
  if (WriteEntry(path, entry)) state.publishedPaths[window] = path;
}

void WithdrawWindow(HWND window) {
  auto found = state.publishedPaths.find(window);
  if (found == state.publishedPaths.end()) return;
  unlink(found->second.c_str());
  state.publishedPaths.erase(found);
}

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

bool IsPeerWindow(HWND window) { return RemoteOf(window) != nullptr; }

bool RaisePeerWindow(HWND window, const Activation& activation) {
  const RemoteWindow* remote = RemoteOf(window);
  if (remote == nullptr) return false;
  const std::uint32_t asked =
      remote->window | (static_cast<std::uint32_t>(window) & kForegroundOwnedBit);
  const int sender = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (sender < 0) return false;
  const bool sent = SendTo(sender, *remote, RaisePayload(asked, activation));
  close(sender);
  return sent;
}

pid_t PeerProcessOf(HWND window) {
  const RemoteWindow* remote = RemoteOf(window);
  return remote == nullptr ? 0 : remote->process;
}

std::optional<std::string> AskPeer(HWND window, const std::string& question, int limitMs) {
  const RemoteWindow* remote = RemoteOf(window);
  if (remote == nullptr || question.size() > kLargestPeerMessage) return std::nullopt;
  const int asker = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (asker < 0) return std::nullopt;
  const int enable = 1;
  std::optional<std::string> answer;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  if (setsockopt(asker, SOL_SOCKET, SO_PASSCRED, &enable, sizeof enable) == 0 &&
      SendTo(asker, *remote, kQuestionMagic + question)) {
    answer = AwaitAnswer(asker, *remote, deadline);
  }
  close(asker);
  return answer;
}

void AnswerPeerQuestionsWith(PeerAnswer answer) { state.answer = std::move(answer); }

void RaiseRequestedWindowsWith(RaiseRequested raise) { state.raise = std::move(raise); }

int PeerRequestDescriptor() { return state.listener; }

std::vector<HWND> TakePeerRequests() {
  std::vector<HWND> raised;
  Datagram datagram;
  while (state.listener >= 0 && Receive(state.listener, &datagram)) {
    if (!FromThisUser(datagram)) continue;
    if (const std::optional<RaiseRequest> request = RaiseRequestIn(datagram.payload)) {
      const auto window = static_cast<HWND>(request->window);
      if (state.raise) state.raise(window, request->activation);
      raised.push_back(window);
    } else if (std::optional<std::string> question = TextAfter(datagram.payload, kQuestionMagic);
               question && state.answer) {
      Answer(datagram, state.answer(*question));
    }
  }
  return raised;
}

void ResetPeerWindows() {
  for (const auto& [window, path] : state.publishedPaths) unlink(path.c_str());
  if (state.listener >= 0) {
    close(state.listener);
    unlink(state.listenerPath.c_str());
  }
  state = PeerState{};
}

}  // namespace host
