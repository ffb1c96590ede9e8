// Windows of other Wenlox processes of the same user: found through the
// shared runtime directory, raised on request, and never believed when an
// entry is stale or could have been written by someone else.
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/peers/peer_directory.h"
#include "host/peers/peer_windows.h"
#include "platform/windows.h"
#include "tests/support/case_names.h"
#include "tests/support/temporary_home.h"

namespace {

constexpr HWND kChildWindow = static_cast<HWND>(0x00010004u);
constexpr int kRequestWaitMs = 10000;  // only a guard against a hang

// A child process that runs `body` and talks to the test over two pipes.
class Peer {
 public:
  using Body = std::function<void(Peer&)>;

  explicit Peer(const Body& body) {
    int down[2], up[2];
    if (pipe(down) != 0 || pipe(up) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(down[1]);
      close(up[0]);
      fromOther_ = down[0];
      toOther_ = up[1];
      body(*this);
      _exit(0);
    }
    close(down[0]);
    close(up[1]);
    fromOther_ = up[0];
    toOther_ = down[1];
  }
  ~Peer() {
    close(toOther_);
    close(fromOther_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }

  void Send(std::uint32_t value) { EXPECT_EQ(write(toOther_, &value, sizeof value), 4); }
  // 0 when the other side has gone.
  std::uint32_t Receive() {
    std::uint32_t value = 0;
    return read(fromOther_, &value, sizeof value) == sizeof value ? value : 0;
  }
  pid_t pid() const { return pid_; }
  // Readable when the other side has sent something or gone.
  int FromOther() const { return fromOther_; }
  // Waits until the child has ended.
  void Join() {
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int fromOther_ = -1;
  int toOther_ = -1;
};

// Publishes the window, says so, waits for the word, withdraws it and says so.
void PublishUntilTold(Peer& test) {
  host::PublishWindow(kChildWindow, u"WENLOX", u"Wenlox");
  test.Send(1);
  test.Receive();
  host::ResetPeerWindows();
  test.Send(2);
  test.Receive();
}

class PeerWindows : public testing::Test {
 protected:
  void SetUp() override {
    runtime_ = harness::MakeTemporaryDirectory("wenlox-peers");
    ASSERT_FALSE(runtime_.empty());
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    directory_ = runtime_ + "/wenlox";
  }
  void TearDown() override {
    host::ResetPeerWindows();
    std::filesystem::remove_all(runtime_);
  }

  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(directory_)) {
      std::string name = item.path().filename().string();
      if (name.starts_with("window-")) names.push_back(item.path().string());
    }
    return names;
  }

  std::string runtime_;
  std::string directory_;
};

TEST_F(PeerWindows, WindowPublishedByAnotherProcessIsFoundByClassAndTitle) {
  Peer child(PublishUntilTold);
  ASSERT_EQ(child.Receive(), 1u);

  HWND found = host::FindPeerWindow(u"WENLOX", u"Wenlox");
  ASSERT_NE(found, HWND{});
  EXPECT_TRUE(host::IsPeerWindow(found));
  EXPECT_TRUE(host::IsPeerWindow(static_cast<HWND>(found | 1u)));
  EXPECT_FALSE(host::IsPeerWindow(kChildWindow));
  EXPECT_EQ(host::FindPeerWindow(u"WENLOX", nullptr), found);
  EXPECT_EQ(host::FindPeerWindow(nullptr, u"Wenlox"), found);
  EXPECT_EQ(host::FindPeerWindow(u"WENLOX", u"Other"), HWND{});
  EXPECT_EQ(host::FindPeerWindow(u"HHTaskBar", nullptr), HWND{});
  struct stat status {};
  ASSERT_EQ(stat(directory_.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);

  child.Send(1);
  ASSERT_EQ(child.Receive(), 2u);
  EXPECT_EQ(host::FindPeerWindow(u"WENLOX", u"Wenlox"), HWND{});
  child.Send(2);
}

TEST_F(PeerWindows, WindowsOfThisProcessAreNotPeers) {
  host::PublishWindow(kChildWindow, u"WENLOX", u"Wenlox");
  EXPECT_EQ(Entries().size(), 1u);
  EXPECT_EQ(host::FindPeerWindow(u"WENLOX", u"Wenlox"), HWND{});
  host::WithdrawWindow(kChildWindow);
  EXPECT_TRUE(Entries().empty());
}

TEST_F(PeerWindows, EntriesOfEndedProcessesAreIgnoredAndRemoved) {
  {
    // Ends without withdrawing, as a process that crashed.
    Peer child([](Peer& test) {
      host::PublishWindow(kChildWindow, u"WENLOX", u"Wenlox");
      test.Send(1);
    });
    ASSERT_EQ(child.Receive(), 1u);
    child.Join();
  }
  // A live process id whose start time is not the one recorded: the id was reused.
  host::PeerEntry reused{getppid(), 1, 8, u"WENLOX", u"Wenlox"};
  ASSERT_TRUE(host::WriteEntry(directory_ + "/" + host::EntryFileName(getppid(), 8), reused));
  ASSERT_EQ(Entries().size(), 2u);

  EXPECT_EQ(host::FindPeerWindow(u"WENLOX", u"Wenlox"), HWND{});
  EXPECT_TRUE(Entries().empty());
}

struct Distrust {
  const char* name;
  std::function<void(const std::string& directory, const std::string& entry)> spoil;
  bool needsRoot;
  friend void PrintTo(const Distrust& row, std::ostream* out) { *out << row.name; }
};

class UntrustedPeers : public PeerWindows, public testing::WithParamInterface<Distrust> {};

TEST_P(UntrustedPeers, AreNeverBelieved) {
  if (GetParam().needsRoot && geteuid() != 0) GTEST_SKIP() << "changing an owner needs root";
  Peer child(PublishUntilTold);
  ASSERT_EQ(child.Receive(), 1u);
  ASSERT_EQ(Entries().size(), 1u);
  ASSERT_NE(host::FindPeerWindow(u"WENLOX", u"Wenlox"), HWND{});

  GetParam().spoil(directory_, Entries()[0]);
  EXPECT_EQ(host::FindPeerWindow(u"WENLOX", u"Wenlox"), HWND{});

  chmod(directory_.c_str(), 0700);
  child.Send(1);
  child.Receive();
  child.Send(2);
}

INSTANTIATE_TEST_SUITE_P(
    Spoils, UntrustedPeers,
    testing::Values(
        Distrust{"EntryWritableByGroup",
                 [](const std::string&, const std::string& entry) { chmod(entry.c_str(), 0620); },
                 false},
        Distrust{"EntryWritableByOthers",
                 [](const std::string&, const std::string& entry) { chmod(entry.c_str(), 0602); },
                 false},
        Distrust{"DirectoryWritableByGroup",
                 [](const std::string& directory, const std::string&) {
                   chmod(directory.c_str(), 0770);
                 },
                 false},
        Distrust{"EntryOfAnotherUser",
                 [](const std::string&, const std::string& entry) {
                   EXPECT_EQ(chown(entry.c_str(), 65534, 65534), 0);
                 },
                 true},
        Distrust{"EntryThatIsALink",
                 [](const std::string& directory, const std::string& entry) {
                   std::string moved = directory + "/elsewhere";
                   std::filesystem::rename(entry, moved);
                   std::filesystem::create_symlink(moved, entry);
                 },
                 false}),
    tests::RowName{});

// In a child: a booted device with a window of class WENLOX titled
// "Wenlox", as the program's display, and one titled "Other".
struct OwnersWindows {
  HWND display;
  HWND other;
};

OwnersWindows BootWithADisplay() {
  host::DeviceConfig config;
  config.source = host::EventSourceKind::Scripted;
  host::Boot(config);
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.lpszClassName = u"WENLOX";
  RegisterClassW(&windowClass);
  const auto make = [](const char16_t* title) {
    return CreateWindowExW(0, u"WENLOX", title, WS_VISIBLE, 0, 0, 30, 26, HWND{}, HMENU{},
                           HINSTANCE{}, nullptr);
  };
  return OwnersWindows{make(u"Wenlox"), make(u"Other")};
}

const host::Activation kLaunched{"launcher/host-42_TIME1234", 5678};

// The owner is handed the asker's activation with the request, for the
// desktop to bring its window forward; boot's raise makes the window the
// foreground one.
TEST_F(PeerWindows, RaiseRequestMakesTheOwnerBringItsWindowForward) {
  Peer child([](Peer& test) {
    const auto [display, other] = BootWithADisplay();
    SetForegroundWindow(other);
    host::Activation heard;
    host::RaiseRequestedWindowsWith([&heard](HWND window, const host::Activation& activation) {
      heard = activation;
      SetForegroundWindow(window);
    });
    host::PublishWindow(display, u"WENLOX", u"Wenlox");
    test.Send(display);
    pollfd wait{host::PeerRequestDescriptor(), POLLIN, 0};
    poll(&wait, 1, kRequestWaitMs);
    std::vector<HWND> raised = host::TakePeerRequests();
    test.Send(raised.size() == 1 ? static_cast<std::uint32_t>(raised[0]) : 0xFFFFFFFFu);
    test.Send(GetForegroundWindow());
    test.Send(heard.userTime);
    test.Send(heard.startupId == kLaunched.startupId ? 1u : 0u);
    host::PowerOff();
  });
  std::uint32_t display = child.Receive();
  ASSERT_NE(display, 0u);

  HWND found = host::FindPeerWindow(u"WENLOX", u"Wenlox");
  ASSERT_NE(found, HWND{});
  EXPECT_TRUE(host::RaisePeerWindow(static_cast<HWND>(found | 1u), kLaunched));

  EXPECT_EQ(child.Receive(), display | 1u);
  EXPECT_EQ(child.Receive(), display);
  EXPECT_EQ(child.Receive(), kLaunched.userTime);
  EXPECT_EQ(child.Receive(), 1u) << "the startup id did not come along";
}

// Sends `request` to the socket at `path` as if another user had sent it:
// root may give a datagram any credentials.
bool SendAsAnotherUser(const std::string& path, const std::string& request) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
  iovec part{const_cast<char*>(request.data()), request.size()};
  alignas(cmsghdr) unsigned char control[CMSG_SPACE(sizeof(ucred))] = {};
  msghdr message{};
  message.msg_name = &address;
  message.msg_namelen = sizeof(address);
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof(control);
  cmsghdr* header = CMSG_FIRSTHDR(&message);
  header->cmsg_level = SOL_SOCKET;
  header->cmsg_type = SCM_CREDENTIALS;
  header->cmsg_len = CMSG_LEN(sizeof(ucred));
  const ucred stranger{getpid(), 65534, 65534};
  std::memcpy(CMSG_DATA(header), &stranger, sizeof(stranger));
  const int sender = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  const bool sent = sendmsg(sender, &message, 0) == static_cast<ssize_t>(request.size());
  close(sender);
  return sent;
}

// A second process, the recorder, publishes a window under the handle of
// the first one's display and catches the request that raising it sends; the
// test replays those very bytes to the first process with another user's
// credentials, and the first process drops them. The same request from this
// user then raises the window.
TEST_F(PeerWindows, ARaiseRequestFromAnotherUserIsDropped) {
  if (geteuid() != 0) GTEST_SKIP() << "sending another user's credentials needs root";
  Peer owner([](Peer& test) {
    const HWND display = BootWithADisplay().display;
    host::PublishWindow(display, u"WENLOX", u"Wenlox");
    test.Send(display);
    test.Send(static_cast<std::uint32_t>(getpid()));
    for (int request = 0; request < 2; ++request) {
      pollfd wait{host::PeerRequestDescriptor(), POLLIN, 0};
      poll(&wait, 1, kRequestWaitMs);
      test.Send(static_cast<std::uint32_t>(host::TakePeerRequests().size()));
    }
    host::PowerOff();
  });
  const std::uint32_t display = owner.Receive();
  const pid_t ownerProcess = static_cast<pid_t>(owner.Receive());
  ASSERT_NE(display, 0u);

  Peer recorder([display](Peer& test) {
    host::PublishWindow(static_cast<HWND>(display), u"WENLOX", u"Recorder");
    test.Send(1);
    pollfd wait{host::PeerRequestDescriptor(), POLLIN, 0};
    poll(&wait, 1, kRequestWaitMs);
    unsigned char request[64] = {};
    const ssize_t length = recv(host::PeerRequestDescriptor(), request, sizeof(request), 0);
    test.Send(static_cast<std::uint32_t>(length));
    for (ssize_t at = 0; at < length; at += 4) {
      std::uint32_t word = 0;
      std::memcpy(&word, request + at, std::min<ssize_t>(4, length - at));
      test.Send(word);
    }
    host::ResetPeerWindows();
  });
  ASSERT_EQ(recorder.Receive(), 1u);
  ASSERT_TRUE(host::RaisePeerWindow(host::FindPeerWindow(u"WENLOX", u"Recorder"), {}));
  const std::uint32_t length = recorder.Receive();
  ASSERT_GT(length, 0u);
  ASSERT_LE(length, 64u);
  std::string request;
  for (std::uint32_t at = 0; at < length; at += 4) {
    const std::uint32_t word = recorder.Receive();
    request.append(reinterpret_cast<const char*>(&word), std::min<std::uint32_t>(4, length - at));
  }

  const std::string ownerSocket =
      directory_ + "/" +
      host::RequestSocketName(ownerProcess, host::ProcessStartTime(ownerProcess).value_or(0));
  ASSERT_TRUE(SendAsAnotherUser(ownerSocket, request));
  EXPECT_EQ(owner.Receive(), 0u) << "a request of another user raised the window";
  EXPECT_TRUE(host::RaisePeerWindow(host::FindPeerWindow(u"WENLOX", u"Wenlox"), {}));
  EXPECT_EQ(owner.Receive(), 1u);
}

TEST_F(PeerWindows, RaisingTheWindowOfAnEndedProcessFails) {
  HWND found{};
  {
    Peer child(PublishUntilTold);
    ASSERT_EQ(child.Receive(), 1u);
    found = host::FindPeerWindow(u"WENLOX", u"Wenlox");
    child.Send(1);
    child.Receive();
    child.Send(2);
  }
  ASSERT_NE(found, HWND{});
  EXPECT_FALSE(host::RaisePeerWindow(found, {}));
  EXPECT_FALSE(host::RaisePeerWindow(static_cast<HWND>(0x7E0F0000u), {}));
}

// Publishes the window and answers questions until the test says stop.
void AnswerUntilTold(Peer& test) {
  host::PublishWindow(kChildWindow, u"WENLOX", u"Wenlox");
  host::AnswerPeerQuestionsWith([](const std::string& question) { return "heard " + question; });
  test.Send(1);
  for (;;) {
    pollfd waits[2] = {{host::PeerRequestDescriptor(), POLLIN, 0}, {test.FromOther(), POLLIN, 0}};
    if (poll(waits, 2, kRequestWaitMs) <= 0 || waits[1].revents != 0) break;
    host::TakePeerRequests();
  }
  host::ResetPeerWindows();
}

TEST_F(PeerWindows, AQuestionIsAnsweredByTheProcessThatOwnsTheWindow) {
  Peer child(AnswerUntilTold);
  ASSERT_EQ(child.Receive(), 1u);
  const HWND found = host::FindPeerWindow(u"WENLOX", u"Wenlox");
  ASSERT_NE(found, HWND{});
  EXPECT_EQ(host::PeerProcessOf(found), child.pid());
  EXPECT_EQ(host::AskPeer(found, "session", kRequestWaitMs), "heard session");
  EXPECT_EQ(
      host::AskPeer(found, std::string(host::kLargestPeerMessage, 'x'), kRequestWaitMs),
      ("heard " + std::string(host::kLargestPeerMessage, 'x')).substr(0, host::kLargestPeerMessage))
      << "the longest question is asked, and the answer cut to the longest";
  EXPECT_EQ(host::AskPeer(kChildWindow, "session", kRequestWaitMs), std::nullopt)
      << "not a peer's handle";
  child.Send(1);
}

// The question as the channel carries it, sent by a process whose real user
// is another one (its effective user stays root, so that the socket lets it
// in): the credentials that the kernel attaches name the real user. The
// process then takes its own user back and asks a second question; the owner
// answers in turn, so that the first answer to come tells whether the first
// question was answered, without waiting for an answer that does not come.
bool AnsweredToAnotherUser(const std::string& directory, pid_t owner) {
  int answered[2];
  if (pipe(answered) != 0) return true;
  const pid_t asker = fork();
  if (asker == 0) {
    close(answered[0]);
    const int channel = socket(AF_UNIX, SOCK_DGRAM, 0);
    const int enable = 1;
    setsockopt(channel, SOL_SOCKET, SO_PASSCRED, &enable, sizeof enable);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path =
        directory + "/" + host::RequestSocketName(owner, host::ProcessStartTime(owner).value_or(0));
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const auto ask = [&](const std::string& question) {
      sendto(channel, question.data(), question.size(), 0, reinterpret_cast<sockaddr*>(&address),
             sizeof address);
    };
    if (setresuid(65534, 0, 0) != 0) _exit(2);
    ask("WNLQfirst");
    if (setresuid(0, 0, 0) != 0) _exit(2);
    ask("WNLQsecond");
    pollfd wait{channel, POLLIN, 0};
    char answer[32] = {};
    if (poll(&wait, 1, kRequestWaitMs) <= 0 || recv(channel, answer, sizeof answer - 1, 0) <= 0) {
      _exit(2);
    }
    const char heard = std::string(answer) == "WNLAheard second" ? 0 : 1;
    EXPECT_EQ(write(answered[1], &heard, 1), 1);
    _exit(0);
  }
  close(answered[1]);
  char heard = 1;
  EXPECT_EQ(read(answered[0], &heard, 1), 1) << "no answer to the asker's own question";
  close(answered[0]);
  waitpid(asker, nullptr, 0);
  return heard != 0;
}

TEST_F(PeerWindows, AQuestionOfAnotherUserGoesUnanswered) {
  if (geteuid() != 0) GTEST_SKIP() << "asking as another user needs root";
  Peer child(AnswerUntilTold);
  ASSERT_EQ(child.Receive(), 1u);
  ASSERT_NE(host::FindPeerWindow(u"WENLOX", u"Wenlox"), HWND{});
  EXPECT_FALSE(AnsweredToAnotherUser(directory_, child.pid()));
  child.Send(1);
}

}  // namespace
