// A second `wenlox` on the same device never runs beside the first: the lock
// on the device's files keeps it out whatever its runtime directory says,
// it leaves the device's files alone, and standard error says why. What a
// killed copy left in the runtime directory is cleared by the next start.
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
  const std::string otherRuntime = first.home() + "/other-runtime";
  fs::create_directory(otherRuntime);
  fs::permissions(otherRuntime, fs::perms::owner_all);

  ExpectSecondCopyKeptOut(first, {{"XDG_RUNTIME_DIR", otherRuntime}});

  first.Signal(SIGTERM);
  EXPECT_EQ(first.WaitForExit(seconds(10)), 0);
  EXPECT_NE(harness::ReadFile(first.DevicePath("wenlox.log")).find(" - Init ended\n"),
            std::string::npos);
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
