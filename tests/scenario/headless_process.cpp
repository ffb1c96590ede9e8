// The real `wenlox` process without a display: it starts, keeps a second
// copy out, and ends cleanly on SIGTERM.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "tests/support/program_harness.h"
#include "tests/support/wenlox_process.h"

namespace {

using harness::WenloxProcess;
using std::chrono::seconds;

// How seldom it wakes up between its ticks is measured by
// bench/wake_ups_benchmark.cpp.
TEST(HeadlessProcess, EndsCleanlyOnSigterm) {
  WenloxProcess wenlox;
  wenlox.Start(WENLOX_BINARY, {});
  ASSERT_TRUE(wenlox.WaitUntilPublished(seconds(10)));
  wenlox.Signal(SIGTERM);
  EXPECT_EQ(wenlox.WaitForExit(seconds(10)), 0);
  EXPECT_NE(harness::ReadFile(wenlox.DevicePath("wenlox.log")).find(" - Init ended\n"),
            std::string::npos);
}

// Each line of the start-up is in the file as soon as it is written.
TEST(HeadlessProcess, ItsLogCanBeReadWhileItRuns) {
  WenloxProcess wenlox;
  wenlox.Start(WENLOX_BINARY, {});
  const std::string path = wenlox.DevicePath("wenlox.log");
  EXPECT_TRUE(harness::WaitUntil(
      [&] { return harness::ReadFile(path).find(" - Init ended\n") != std::string::npos; },
      seconds(10)));
  EXPECT_NE(harness::ReadFile(path).find(" - reg-settings loaded\n"), std::string::npos);
  EXPECT_EQ(wenlox.WaitForExit(seconds(0)), -1) << "it ended";
  wenlox.Signal(SIGTERM);
  EXPECT_EQ(wenlox.WaitForExit(seconds(10)), 0);
}

TEST(HeadlessProcess, SecondCopyLeavesTheFirstRunningAndItsLogAlone) {
  WenloxProcess first;
  first.Start(WENLOX_BINARY, {});
  ASSERT_TRUE(first.WaitUntilPublished(seconds(10)));

  WenloxProcess second(WenloxProcess::SameHomeAs{first});
  second.Start(WENLOX_BINARY, {});
  EXPECT_EQ(second.WaitForExit(seconds(10)), 0);
  EXPECT_EQ(first.WaitForExit(seconds(0)), -1) << "the first copy ended";

  first.Signal(SIGTERM);
  EXPECT_EQ(first.WaitForExit(seconds(10)), 0);
  const std::string log = harness::ReadFile(first.DevicePath("wenlox.log"));
  EXPECT_NE(log.find(" - reg-settings loaded\n"), std::string::npos) << log;
  EXPECT_NE(log.find(" - Init ended\n"), std::string::npos) << log;
}

struct FifoCase {
  const char* name;
  const char* file;  // under the home
};

// A FIFO in place of a file that the start reads or writes would block the
// start in open; it is refused as a file that cannot be read or written,
// said on standard error, and the program runs without it.
TEST(HeadlessProcess, AFifoInPlaceOfAFileDoesNotBlockTheStart) {
  const FifoCase cases[] = {
      {"the registry file", ".config/wenlox/registry.reg"},
      {"the counter file", ".local/share/wenlox/device/Windows/info.tm"},
      {"the log", ".local/share/wenlox/device/wenlox.log"},
  };
  for (const FifoCase& item : cases) {
    SCOPED_TRACE(item.name);
    WenloxProcess wenlox;
    const std::string fifo = wenlox.home() + "/" + item.file;
    std::filesystem::create_directories(std::filesystem::path(fifo).parent_path());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    wenlox.Start(WENLOX_BINARY, {});
    EXPECT_TRUE(wenlox.WaitUntilPublished(seconds(10))) << "the start is blocked";
    wenlox.Signal(SIGTERM);
    EXPECT_EQ(wenlox.WaitForExit(seconds(10)), 0);
    EXPECT_NE(wenlox.ErrorOutput().find(fifo + ": not a regular file"), std::string::npos)
        << wenlox.ErrorOutput();
  }
}

}  // namespace
