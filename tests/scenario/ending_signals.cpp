// The real `wenlox` ends on SIGTERM, SIGINT and SIGHUP in every state: while
// it runs, while it asks the running-copy question, and however many of the
// signals arrive while it ends; each time with exit code 0, its log kept and
// nothing of it left among the published windows.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>

#include "tests/support/case_names.h"
#include "tests/support/program_harness.h"
#include "tests/support/wenlox_process.h"

namespace {

namespace fs = std::filesystem;

using harness::WaitUntil;
using harness::WenloxProcess;
using std::chrono::seconds;

constexpr std::uint32_t kBackdrop = 0xDCE6F4;  // the screen where no window is

bool RuntimeFolderEmpty(const WenloxProcess& wenlox) {
  std::error_code error;
  return fs::is_empty(wenlox.home() + "/runtime/wenlox", error);
}

struct EndingSignal {
  const char* name;
  int signal;

  friend void PrintTo(const EndingSignal& row, std::ostream* out) { *out << row.name; }
};

class EndingSignals : public testing::TestWithParam<EndingSignal> {};

TEST_P(EndingSignals, EndTheRunningProgramOnItsOwnPath) {
  WenloxProcess wenlox;
  wenlox.Start(WENLOX_BINARY, {});
  ASSERT_TRUE(wenlox.WaitUntilPublished(seconds(10)));
  wenlox.Signal(GetParam().signal);
  EXPECT_EQ(wenlox.WaitForExit(seconds(10)), 0);
  EXPECT_NE(harness::ReadFile(wenlox.DevicePath("wenlox.log")).find(" - Init ended\n"),
            std::string::npos)
      << "the log was not written";
  EXPECT_TRUE(RuntimeFolderEmpty(wenlox)) << "its window record or socket is left";
}

INSTANTIATE_TEST_SUITE_P(Rows, EndingSignals,
                         testing::Values(EndingSignal{"SIGTERM", SIGTERM},
                                         EndingSignal{"SIGINT", SIGINT},
                                         EndingSignal{"SIGHUP", SIGHUP}),
                         tests::RowName{});

// Booted: the device has taken SIGUSR1 for its screenshots.
bool Booted(pid_t process) {
  std::ifstream status("/proc/" + std::to_string(process) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (!line.starts_with("SigBlk:")) continue;
    const unsigned long long blocked = std::strtoull(line.c_str() + 7, nullptr, 16);
    return (blocked >> (SIGUSR1 - 1)) & 1;
  }
  return false;
}

constexpr uid_t kNobody = 65534;

// With the tray icon off, a copy that finds another Wenlox2.exe running asks
// whether to show the icon again, before it has any window of its own.
// Both copies run as another user: this user's copies that the other tests
// start beside it would take the two for running copies.
TEST(EndingSignals, EndTheRunningCopyQuestionAsItsNo) {
  if (geteuid() != 0) GTEST_SKIP() << "running the copies as another user needs root";
  // Both copies run a program file named Wenlox2.exe, each on its own device.
  WenloxProcess other;
  other.RunAs(kNobody);
  const std::string otherProgram = other.home() + "/Wenlox2.exe";
  fs::copy_file(WENLOX_BINARY, otherProgram);
  other.Start(otherProgram, {});
  ASSERT_TRUE(other.WaitUntilPublished(seconds(10)));

  WenloxProcess wenlox;
  wenlox.RunAs(kNobody);
  const std::string program = wenlox.home() + "/Wenlox2.exe";
  fs::copy_file(WENLOX_BINARY, program);
  const std::string registry =
      "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\n\"tray\"=dword:00000001\n";
  harness::WriteFile(wenlox.home() + "/.config/wenlox/registry.reg", registry);
  wenlox.Start(program, {});
  ASSERT_TRUE(WaitUntil([&] { return Booted(wenlox.pid()); }, seconds(10)));
  const std::string shot = wenlox.DevicePath("screen.png");
  ASSERT_TRUE(WaitUntil(
      [&] {
        const host::Surface screen = wenlox.Screenshot(shot, seconds(5));
        return screen.width > 0 && screen.At(screen.width / 2, screen.height / 2) != kBackdrop;
      },
      seconds(10)))
      << "the question is not on the screen";

  wenlox.Signal(SIGTERM);
  EXPECT_EQ(wenlox.WaitForExit(seconds(10)), 0);
  const std::string log = harness::ReadFile(wenlox.DevicePath("wenlox.log"));
  EXPECT_NE(log.find(" - show mb\n"), std::string::npos) << log;
  EXPECT_EQ(harness::ReadFile(wenlox.home() + "/.config/wenlox/registry.reg"), registry)
      << "the question was answered Yes";
}

// Signals that keep coming while the program ends change nothing: it ends
// with its own exit code.
TEST(EndingSignals, AFloodOfThemEndsTheProgramWithItsOwnExitCode) {
  WenloxProcess wenlox;
  wenlox.Start(WENLOX_BINARY, {});
  ASSERT_TRUE(wenlox.WaitUntilPublished(seconds(10)));
  std::atomic<bool> ended = false;
  const pid_t process = wenlox.pid();
  std::thread flood([&] {
    while (!ended) {
      kill(process, SIGTERM);
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  });
  // Seen ended but not yet reaped, so that no signal reaches another process.
  const bool endedInTime = WaitUntil(
      [&] {
        siginfo_t info{};
        return waitid(P_PID, static_cast<id_t>(process), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
               info.si_pid == process;
      },
      seconds(10));
  ended = true;
  flood.join();
  EXPECT_TRUE(endedInTime);
  EXPECT_EQ(wenlox.WaitForExit(seconds(10)), 0);
}

}  // namespace
