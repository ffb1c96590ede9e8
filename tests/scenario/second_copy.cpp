// A second `wenlox` on the same device never runs beside the first: the lock
// on the device's files keeps it out whatever its runtime directory says
// (tool help lists the copy that holds them under the device's executable
// name, so the program's process scan finds it), it leaves the device's
// files alone, and standard error says why. A link or a FIFO planted in the
// lock file's place is replaced; where no lock can be had, no copy starts.
// What a killed copy left in the runtime directory is cleared by the next
// start.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>

#include "app/app_state.h"
#include "app/start_up.h"
#include "host/system/device_lock.h"
#include "platform/toolhelp.h"
#include "tests/support/case_names.h"
#include "tests/support/program_harness.h"
#include "tests/support/wenlox_process.h"

namespace {

namespace fs = std::filesystem;

using harness::WaitUntil;
using harness::WenloxProcess;
using std::chrono::seconds;

bool SaysWithin(const WenloxProcess& process, const std::string& text, seconds limit) {
  return WaitUntil([&] { return process.ErrorOutput().find(text) != std::string::npos; }, limit);
}

// A runtime folder of its own, in which a second copy finds no window of
// the first.
std::string OtherRuntimeFolder(const WenloxProcess& first) {
  std::string folder = first.home() + "/other-runtime";
  fs::create_directory(folder);
  fs::permissions(folder, fs::perms::owner_all);
  return folder;
}

std::string LockPath(const WenloxProcess& process) {
  return process.home() + "/.local/share/wenlox/device.lock";
}

// Starts a second copy in the first one's home and expects it to end at once,
// saying that the first one runs, while the first one goes on.
void ExpectSecondCopyKeptOut(WenloxProcess& first,
                             const std::map<std::string, std::string>& environment) {
  const std::string log = first.DevicePath("wenlox.log");
  // The log is written as the start-up goes; the whole of it first.
  ASSERT_TRUE(
      WaitUntil([&] { return harness::ReadFile(log).find(" - Init ended\n") != std::string::npos; },
                seconds(10)));
  const unsigned long logFile = harness::FileIdentity(log);
  const std::string logText = harness::ReadFile(log);
  WenloxProcess second(WenloxProcess::SameHomeAs{first});
  second.Start(WENLOX_BINARY, environment);
  EXPECT_EQ(second.WaitForExit(seconds(10)), 0);
  const std::string said = "another copy of Wenlox runs on this device (process " +
                           std::to_string(first.pid()) + " holds";
  EXPECT_NE(second.ErrorOutput().find(said), std::string::npos) << second.ErrorOutput();
  EXPECT_EQ(first.WaitForExit(seconds(0)), -1) << "the first copy ended";
  EXPECT_EQ(harness::FileIdentity(log), logFile) << "the second copy made a log of its own";
  EXPECT_EQ(harness::ReadFile(log), logText) << "the second copy wrote the device's log";
}

TEST(SecondCopy, WithAnotherRuntimeDirectoryItIsKeptOutByTheDevicesLock) {
  WenloxProcess first;
  first.Start(WENLOX_BINARY, {});
  ASSERT_TRUE(first.WaitUntilPublished(seconds(10)));

  ExpectSecondCopyKeptOut(first, {{"XDG_RUNTIME_DIR", OtherRuntimeFolder(first)}});

  first.Signal(SIGTERM);
  EXPECT_EQ(first.WaitForExit(seconds(10)), 0);
  EXPECT_NE(harness::ReadFile(first.DevicePath("wenlox.log")).find(" - Init ended\n"),
            std::string::npos);
}

struct PlantedLock {
  const char* name;
  // Puts something other than a lock file at `path`, in the home.
  std::function<void(const std::string& path, const std::string& home)> plant;

  friend void PrintTo(const PlantedLock& row, std::ostream* out) { *out << row.name; }
};

const PlantedLock kReplacedLocks[] = {
    {"a FIFO", [](const std::string& path, const std::string&) { mkfifo(path.c_str(), 0600); }},
    {"a link to a file",
     [](const std::string& path, const std::string& home) {
       harness::WriteFile(home + "/linked", "kept\n");
       fs::create_symlink(home + "/linked", path);
     }},
    {"a link to nothing",
     [](const std::string& path, const std::string& home) {
       fs::create_symlink(home + "/nothing", path);
     }},
};

class ReplacedLock : public testing::TestWithParam<PlantedLock> {};

// What was planted gives way to a lock file, which the first copy holds,
// and a second copy with a runtime folder of its own is kept out.
TEST_P(ReplacedLock, GivesWayToALockFileThatKeepsASecondCopyOut) {
  WenloxProcess first;
  fs::create_directories(first.home() + "/.local/share/wenlox");
  GetParam().plant(LockPath(first), first.home());
  first.Start(WENLOX_BINARY, {});
  ASSERT_TRUE(first.WaitUntilPublished(seconds(10))) << first.ErrorOutput();
  // Read only as a regular file: a FIFO would block the reading.
  ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(LockPath(first))));
  EXPECT_EQ(harness::ReadFile(LockPath(first)), std::to_string(first.pid()) + "\n");
  if (fs::exists(first.home() + "/linked")) {
    EXPECT_EQ(harness::ReadFile(first.home() + "/linked"), "kept\n");
  }
  EXPECT_FALSE(fs::exists(first.home() + "/nothing"));

  ExpectSecondCopyKeptOut(first, {{"XDG_RUNTIME_DIR", OtherRuntimeFolder(first)}});

  first.Signal(SIGTERM);
  EXPECT_EQ(first.WaitForExit(seconds(10)), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, ReplacedLock, testing::ValuesIn(kReplacedLocks), tests::RowName{});

// A lock file that an ended copy left behind holds its id; the next holder's
// id takes its place whole, whether the old one was longer or shorter.
TEST(SecondCopy, TheLockFileHoldsOnlyTheHoldersId) {
  for (const char* leftBehind : {"4194304000123\nand more\n", "7\n", ""}) {
    WenloxProcess copy;
    fs::create_directories(copy.home() + "/.local/share/wenlox");
    harness::WriteFile(LockPath(copy), leftBehind);
    copy.Start(WENLOX_BINARY, {});
    ASSERT_TRUE(copy.WaitUntilPublished(seconds(10))) << copy.ErrorOutput();
    EXPECT_EQ(harness::ReadFile(LockPath(copy)), std::to_string(copy.pid()) + "\n")
        << "left behind: " << leftBehind;
    copy.Signal(SIGTERM);
    EXPECT_EQ(copy.WaitForExit(seconds(10)), 0);
  }
}

// Two copies that start together over a planted FIFO: one of them replaces
// it and runs, the other finds the lock held and ends. A few rounds, as the
// two meet at a different moment each time.
TEST(SecondCopy, TwoCopiesStartedTogetherOverAPlantedFifoLeaveOneRunning) {
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    WenloxProcess first;
    fs::create_directories(first.home() + "/.local/share/wenlox");
    ASSERT_EQ(mkfifo(LockPath(first).c_str(), 0600), 0);
    WenloxProcess second(WenloxProcess::SameHomeAs{first});
    const std::string otherRuntime = OtherRuntimeFolder(first);
    first.Start(WENLOX_BINARY, {});
    second.Start(WENLOX_BINARY, {{"XDG_RUNTIME_DIR", otherRuntime}});
    int firstCode = -1;
    int secondCode = -1;
    WaitUntil(
        [&] {
          if (firstCode == -1) firstCode = first.WaitForExit(seconds(0));
          if (secondCode == -1) secondCode = second.WaitForExit(seconds(0));
          return firstCode != -1 || secondCode != -1;
        },
        seconds(10));
    ASSERT_NE(firstCode == -1, secondCode == -1) << "not one copy ended";
    WenloxProcess& running = firstCode != -1 ? second : first;
    EXPECT_EQ(firstCode + secondCode, -1) << "it ended with " << firstCode + secondCode + 1;
    // Both write to the same standard error file; the log and the lock
    // file tell which one runs.
    const std::string log = first.DevicePath("wenlox.log");
    EXPECT_TRUE(WaitUntil(
        [&] { return harness::ReadFile(log).find(" - Init ended\n") != std::string::npos; },
        seconds(10)));
    EXPECT_EQ(harness::Occurrences(harness::ReadFile(log), " - reg-settings loaded\n"), 1);
    EXPECT_EQ(harness::ReadFile(LockPath(first)), std::to_string(running.pid()) + "\n");
    EXPECT_EQ(running.WaitForExit(seconds(0)), -1) << "no copy runs";
    running.Signal(SIGTERM);
    EXPECT_EQ(running.WaitForExit(seconds(10)), 0);
  }
}

// A folder in the lock file's place is not Wenlox's to remove: with no lock
// to be had, neither of two copies starts, each says why and ends with 1,
// and neither writes a file of the device.
TEST(SecondCopy, WithAFolderInTheLockFilesPlaceNoCopyStarts) {
  WenloxProcess first;
  fs::create_directories(LockPath(first));
  WenloxProcess second(WenloxProcess::SameHomeAs{first});
  first.Start(WENLOX_BINARY, {});
  second.Start(WENLOX_BINARY, {{"XDG_RUNTIME_DIR", OtherRuntimeFolder(first)}});
  const std::string said = "wenlox: cannot lock " + LockPath(first) +
                           ": Is a directory; Wenlox does not start: without the lock on its "
                           "files, a second copy could write them too\n";
  for (WenloxProcess* copy : {&first, &second}) EXPECT_EQ(copy->WaitForExit(seconds(4)), 1);
  // Both write to the one standard error file of the home, which each
  // empties as it starts: read it once both have ended. Each wrote the
  // same line at its start.
  EXPECT_EQ(first.ErrorOutput(), said);
  EXPECT_TRUE(fs::is_directory(LockPath(first)));
  EXPECT_TRUE(fs::is_empty(first.home() + "/.local/share/wenlox/device"));
}

// The name under which tool help lists each process.
std::map<pid_t, std::u16string> ListedNames() {
  std::map<pid_t, std::u16string> names;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    names[static_cast<pid_t>(entry.th32ProcessID)] = entry.szExeFile;
  }
  CloseToolhelp32Snapshot(snapshot);
  return names;
}

// This test process on the device of a running copy, as a second start on
// its files sees it: another process holds the lock.
class OnTheDeviceOf {
 public:
  explicit OnTheDeviceOf(const WenloxProcess& holder) : dataHome_(std::getenv("XDG_DATA_HOME")) {
    setenv("XDG_DATA_HOME", (holder.home() + "/.local/share").c_str(), 1);
    host::ClaimDevice();
  }
  ~OnTheDeviceOf() {
    host::ReleaseDevice();
    setenv("XDG_DATA_HOME", dataHome_.c_str(), 1);
  }
  OnTheDeviceOf(const OnTheDeviceOf&) = delete;
  OnTheDeviceOf& operator=(const OnTheDeviceOf&) = delete;

 private:
  std::string dataHome_;
};

// On this host the program's executable is the device's "Wenlox2.exe" for
// the copies of one device only: the one that holds its files, and each
// start itself. A copy of another home, and a copy on the same files that
// does not hold them (one that asks whether to show the tray icon again),
// keep their file's name, so neither counts as a running copy elsewhere.
TEST(SecondCopy, ToolHelpListsTheCopyThatHoldsTheDeviceUnderTheDevicesExecutableName) {
  WenloxProcess holder;
  harness::WriteFile(
      holder.home() + "/.config/wenlox/registry.reg",
      "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\n\"tray\"=dword:00000001\n");
  holder.Start(WENLOX_BINARY, {});
  WenloxProcess otherHome;
  otherHome.Start(WENLOX_BINARY, {});
  ASSERT_TRUE(holder.WaitUntilPublished(seconds(10)));
  ASSERT_TRUE(otherHome.WaitUntilPublished(seconds(10)));
  WenloxProcess asking(WenloxProcess::SameHomeAs{holder});
  asking.Start(WENLOX_BINARY, {{"XDG_RUNTIME_DIR", OtherRuntimeFolder(holder)}});
  ASSERT_TRUE(WaitUntil(
      [&] {
        return asking.ErrorOutput().find("another copy of Wenlox runs") != std::string::npos &&
               harness::Sleeps(asking.pid());
      },
      seconds(10)))
      << "the second start on the holder's files does not wait on its question: "
      << asking.ErrorOutput();

  OnTheDeviceOf device(holder);
  ASSERT_EQ(host::DeviceHolder(), holder.pid());
  const std::map<pid_t, std::u16string> names = ListedNames();
  const struct {
    const char* who;
    pid_t process;
    std::u16string name;
  } rows[] = {
      {"this start", getpid(), u"Wenlox2.exe"},
      {"the copy holding the device", holder.pid(), u"Wenlox2.exe"},
      {"a copy of another home", otherHome.pid(), u"wenlox"},
      {"a copy on the same files without them", asking.pid(), u"wenlox"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.who);
    ASSERT_EQ(names.count(row.process), 1u);
    EXPECT_EQ(names.at(row.process), row.name);
  }
  appState.settings.trayIcon = true;  // found, it ends the start silently
  EXPECT_TRUE(FindRunningCopy(u"Wenlox2.exe"));
  EXPECT_EQ(holder.WaitForExit(seconds(0)), -1) << "the holder ended";
}

struct UntrustedFolder {
  const char* name;
  std::function<void(const std::string& folder)> make;
  const char* why;
  bool needsRoot;

  friend void PrintTo(const UntrustedFolder& row, std::ostream* out) { *out << row.name; }
};

const UntrustedFolder kUntrustedFolders[] = {
    {"writable by all",
     [](const std::string& folder) {
       fs::create_directory(folder);
       fs::permissions(folder, fs::perms::all);
     },
     "others than its owner can write in it", false},
    {"a link",
     [](const std::string& folder) {
       fs::create_directory(folder + "-target");
       fs::create_directory_symlink(folder + "-target", folder);
     },
     "it is a link", false},
    {"a file", [](const std::string& folder) { harness::WriteFile(folder, ""); },
     "it is not a folder", false},
    {"another user's",
     [](const std::string& folder) {
       fs::create_directory(folder);
       EXPECT_EQ(chown(folder.c_str(), 65534, 65534), 0);
     },
     "it belongs to another user", true},
};

class UntrustedRuntimeFolder : public testing::TestWithParam<UntrustedFolder> {};

// The shared folder of the windows cannot be used: standard error says so,
// and the device's lock still keeps a second copy out.
TEST_P(UntrustedRuntimeFolder, IsSaidAndASecondCopyIsStillKeptOut) {
  if (GetParam().needsRoot && geteuid() != 0) GTEST_SKIP() << "another user's folder needs root";
  WenloxProcess first;
  const std::string folder = first.home() + "/runtime/wenlox";
  GetParam().make(folder);
  first.Start(WENLOX_BINARY, {});
  const std::string said =
      "wenlox: cannot use " + folder + " to find other copies of Wenlox (" + GetParam().why + ")";
  ASSERT_TRUE(SaysWithin(first, said, seconds(10))) << first.ErrorOutput();

  ExpectSecondCopyKeptOut(first, {});

  first.Signal(SIGTERM);
  EXPECT_EQ(first.WaitForExit(seconds(10)), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, UntrustedRuntimeFolder, testing::ValuesIn(kUntrustedFolders),
                         tests::RowName{});

// A copy killed outright leaves its window's entry and its request socket;
// the next start removes both.
TEST(SecondCopy, WhatAKilledCopyLeftIsRemovedByTheNextStart) {
  WenloxProcess killed;
  killed.Start(WENLOX_BINARY, {});
  ASSERT_TRUE(killed.WaitUntilPublished(seconds(10)));
  const pid_t killedProcess = killed.pid();
  kill(killedProcess, SIGKILL);
  ASSERT_EQ(killed.WaitForExit(seconds(10)), 128 + SIGKILL);
  const std::string folder = killed.home() + "/runtime/wenlox";
  auto leftOf = [&](pid_t process) {
    int left = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename();
      const std::string id = std::to_string(process) + "-";
      left += name.starts_with("raise-" + id) || name.starts_with("window-" + id);
    }
    return left;
  };
  ASSERT_EQ(leftOf(killedProcess), 2);

  WenloxProcess next(WenloxProcess::SameHomeAs{killed});
  next.Start(WENLOX_BINARY, {});
  EXPECT_TRUE(WaitUntil([&] { return leftOf(next.pid()) == 2; }, seconds(10)));
  EXPECT_EQ(leftOf(killedProcess), 0);
  next.Signal(SIGTERM);
  EXPECT_EQ(next.WaitForExit(seconds(10)), 0);
}

}  // namespace
