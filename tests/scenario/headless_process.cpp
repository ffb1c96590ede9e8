// The real `wenlox` process without a display: it starts, sleeps between
// ticks, keeps a second copy out, and ends cleanly on SIGTERM.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/program_harness.h"

namespace {

namespace fs = std::filesystem;

class HeadlessProcess : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "wenlox-process-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    home_ = pattern;
    fs::create_directories(home_ + "/runtime");
    fs::permissions(home_ + "/runtime", fs::perms::owner_all);
  }
  void TearDown() override {
    for (pid_t child : children_) {
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
    }
    fs::remove_all(home_);
  }

  // Starts wenlox with a fresh HOME and no display.
  pid_t Start() {
    const pid_t child = fork();
    if (child == 0) {
      setenv("HOME", home_.c_str(), 1);
      unsetenv("XDG_CONFIG_HOME");
      unsetenv("XDG_DATA_HOME");
      setenv("XDG_RUNTIME_DIR", (home_ + "/runtime").c_str(), 1);
      unsetenv("DISPLAY");
      unsetenv("WENLOX_SCREEN");
      const int devnull = open("/dev/null", O_WRONLY);
      dup2(devnull, STDOUT_FILENO);
      execl(WENLOX_BINARY, "wenlox", static_cast<char*>(nullptr));
      _exit(127);
    }
    children_.push_back(child);
    return child;
  }

  // Waits for the child's end and answers its exit code (-1: still running).
  int WaitForExit(pid_t child, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (waitpid(child, &status, WNOHANG) == child) {
        std::erase(children_, child);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }

  // The running copy is known once its window is published for other copies.
  bool WaitUntilPublished(std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      std::error_code error;
      if (fs::exists(home_ + "/runtime/wenlox", error) &&
          !fs::is_empty(home_ + "/runtime/wenlox", error)) {
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  std::string LogPath() const { return home_ + "/.local/share/wenlox/device/wenlox.log"; }

  std::string home_;
  std::vector<pid_t> children_;
};

long VoluntarySwitches(pid_t process) {
  std::ifstream status("/proc/" + std::to_string(process) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
      return std::atol(line.c_str() + line.find(':') + 1);
    }
  }
  return -1;
}

TEST_F(HeadlessProcess, SleepsBetweenTicksAndEndsCleanlyOnSigterm) {
  const pid_t wenlox = Start();
  ASSERT_TRUE(WaitUntilPublished(std::chrono::seconds(10)));

  // Between two ticks, ten seconds apart, the process does not wake up.
  const long before = VoluntarySwitches(wenlox);
  std::this_thread::sleep_for(std::chrono::seconds(3));
  const long after = VoluntarySwitches(wenlox);
  EXPECT_LE(after - before, 2) << "the process wakes up between ticks";

  kill(wenlox, SIGTERM);
  EXPECT_EQ(WaitForExit(wenlox, std::chrono::seconds(10)), 0);
  EXPECT_NE(harness::ReadFile(LogPath()).find(" - Init ended\n"), std::string::npos);
}

TEST_F(HeadlessProcess, SecondCopyLeavesTheFirstRunningAndItsLogAlone) {
  const pid_t first = Start();
  ASSERT_TRUE(WaitUntilPublished(std::chrono::seconds(10)));

  const pid_t second = Start();
  EXPECT_EQ(WaitForExit(second, std::chrono::seconds(10)), 0);
  EXPECT_EQ(WaitForExit(first, std::chrono::seconds(0)), -1) << "the first copy ended";

  kill(first, SIGTERM);
  EXPECT_EQ(WaitForExit(first, std::chrono::seconds(10)), 0);
  const std::string log = harness::ReadFile(LogPath());
  EXPECT_NE(log.find(" - reg-settings loaded\n"), std::string::npos) << log;
  EXPECT_NE(log.find(" - Init ended\n"), std::string::npos) << log;
}

}  // namespace
