// A second `wenlox` on the same device never runs beside the first: the lock
// on the device's files keeps it out whatever its runtime directory says
// (tool help lists the copy that holds them under the device's executable
// name, so the program's process scan finds it), it leaves the device's
// files alone, and standard error says why. What a killed copy left in the
// runtime directory is cleared by the next start.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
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

// Starts a second copy in the first one's home and expects it to end at once,
// saying that the first one runs, while the first one goes on.
void ExpectSecondCopyKeptOut(WenloxProcess& first,
                             const std::map<std::string, std::string>& environment) {
  const std::string log = first.DevicePath("wenlox.log");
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

// A runtime folder of its own in the first copy's home, where a second copy
// finds no published window of the first.
std::string OtherRuntimeFolder(const WenloxProcess& first) {
  std::string folder = first.home() + "/other-runtime";
  fs::create_directory(folder);
  fs::permissions(folder, fs::perms::owner_all);
  return folder;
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
