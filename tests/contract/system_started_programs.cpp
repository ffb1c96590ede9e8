// CreateProcessW and CloseHandle: the program at the path as given, its
// arguments as words with nothing a shell would read in them, its end
// collected by the event source's wait without anyone waiting for it, one
// still running at its limit ended with what it started, the device's
// failures, and power-off ending what still runs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/system/clock.h"
#include "host/system/event_source.h"
#include "host/system/processes.h"
#include "host/system/started_programs.h"
#include "host/system/utf8.h"
#include "platform/processes.h"
#include "tests/support/case_names.h"
#include "tests/support/program_harness.h"
#include "tests/support/temporary_home.h"

namespace {

using namespace std::chrono_literals;

// Bounds every wait in these tests. It is shorter than the device's 10-second program limit, so
// under that limit a script that hangs fails the wait before it could be ended at its limit.
constexpr auto kLongestWait = 5s;

// A headless device, as the real process boots, in a home of its own.
class StartedPrograms : public testing::Test {
 protected:
  // The device boots in the constructor rather than in SetUp, so a derived fixture can choose the
  // limit by passing it in milliseconds.
  explicit StartedPrograms(std::int64_t limitMs = host::kStartedProgramLimitMs)
      : home_(harness::MakeDeviceHome("wenlox-started")),
        // A folder whose name a shell would split and cut at the ';'.
        folder_(home_ + "/two words; and more") {
    std::filesystem::create_directories(folder_);
    host::DeviceConfig config;
    config.source = host::EventSourceKind::Headless;
    config.startedProgramLimitMs = limitMs;
    host::Boot(config);
  }
  ~StartedPrograms() override {
    // Power-off comes before the folder is removed, so a program still running is ended while its
    // files exist. A test that has already powered off clears booted_, which keeps this from
    // happening twice.
    if (booted_) host::PowerOff();
    harness::RemoveTemporaryDirectory(home_);
  }

  // A shell script in the folder, runnable.
  std::string Script(const std::string& name, const std::string& body) const {
    std::string path = folder_ + "/" + name;
    harness::WriteFile(path, "#!/bin/sh\n" + body);
    // Without the execute bits the start would fail with ERROR_ACCESS_DENIED, as the "not
    // runnable" row below expects.
    chmod(path.c_str(), 0755);
    return path;
  }

  // The device's thread, waiting on its event source until `condition` holds.
  static bool WaitOnTheDevice(const std::function<bool()>& condition) {
    const auto giveUp = std::chrono::steady_clock::now() + kLongestWait;
    // The condition is tested before the time, so one that already holds succeeds without a wait.
    while (!condition()) {
      if (std::chrono::steady_clock::now() > giveUp) return false;
      // The wait itself collects ended programs, so sleeping here instead would leave
      // RunningStartedPrograms() unchanged. The deadline is a point on the host's monotonic clock,
      // 50 ms ahead; it brings the loop back to conditions that no event announces, such as a file
      // or another process's state.
      host::CurrentEventSource().Wait(host::clock::MonotonicMs() + 50);
    }
    return true;
  }

  void PowerOffNow() {
    host::PowerOff();
    booted_ = false;
  }

  // Declared before folder_, because members are initialised in this order and folder_ is built
  // from home_.
  std::string home_;
  std::string folder_;
  bool booted_ = true;
};

// The arguments are taken by value because CreateProcessW wants a writable command line; data()
// points into this call's own copy. An empty string still passes a valid pointer to its
// terminator, not null.
BOOL Start(const std::string& path, std::u16string arguments, PROCESS_INFORMATION* started) {
  const std::u16string name = host::FromUtf8(path);
  return CreateProcessW(name.c_str(), arguments.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, nullptr, started);
}

// Ended, or ended and waiting for its parent (init) to take it.
bool Gone(pid_t process) {
  const auto stat = host::ReadProcessStat(process);
  return !stat || stat->state == 'Z';
}

TEST_F(StartedPrograms, RunsThePathAsGivenWithItsArgumentsAsWordsAndCollectsItsEnd) {
  const std::string seen = folder_ + "/seen";
  // The script writes $0 and then each argument on a line of its own, so the file shows exactly
  // where one word ended and the next began.
  const std::string path = Script(
      "say what; I got", "for word in \"$0\" \"$@\"; do echo \"$word\"; done > \"" + seen + "\"\n");
  PROCESS_INFORMATION started{};
  // Two blanks and a tab separate words here without producing empty ones. The semicolon, $HOME
  // and the backquotes would each change under a shell, so they must arrive letter for letter.
  ASSERT_TRUE(Start(path, u"75  384205\t512000 a;b $HOME `id`", &started)) << GetLastError();

  ASSERT_TRUE(WaitOnTheDevice([] { return host::RunningStartedPrograms() == 0; }));
  EXPECT_EQ(harness::ReadFile(seen), path + "\n75\n384205\n512000\na;b\n$HOME\n`id`\n");
  ASSERT_EQ(host::StartedProgramEnds().size(), 1u);
  const host::StartedProgramEnd& end = host::StartedProgramEnds().front();
  EXPECT_EQ(end.process, static_cast<pid_t>(started.dwProcessId));
  EXPECT_FALSE(end.endedAtLimit);
  EXPECT_TRUE(WIFEXITED(end.status) && WEXITSTATUS(end.status) == 0);
  // Stricter than Gone(): a process that ended but was not collected would still have a record, in
  // state Z.
  EXPECT_FALSE(host::ReadProcessStat(end.process)) << "collected: no process is left behind";

  // Both handles are still open after the program has ended and been collected. Each is closed on
  // its own, and a second close of the same one fails.
  EXPECT_NE(started.hProcess, HANDLE{});
  EXPECT_NE(started.hThread, started.hProcess);
  EXPECT_TRUE(CloseHandle(started.hProcess));
  EXPECT_TRUE(CloseHandle(started.hThread));
  EXPECT_FALSE(CloseHandle(started.hThread));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

// The program waits for the test's word, so it cannot have ended before
// the call returned.
TEST_F(StartedPrograms, TheCallDoesNotWaitAndClosingTheHandlesLeavesTheProgramRunning) {
  const std::string go = folder_ + "/go";
  const std::string done = folder_ + "/done";
  const std::string path = Script(
      "waits", "while [ ! -e \"" + go + "\" ]; do sleep 0.02; done\ntouch \"" + done + "\"\n");
  PROCESS_INFORMATION started{};
  ASSERT_TRUE(Start(path, u"", &started));
  EXPECT_TRUE(CloseHandle(started.hProcess));
  EXPECT_TRUE(CloseHandle(started.hThread));
  // The script cannot pass its loop until the file "go" exists, so a count of 1 here shows that
  // closing both handles did not end it.
  EXPECT_EQ(host::RunningStartedPrograms(), 1);
  harness::WriteFile(go, "");
  ASSERT_TRUE(WaitOnTheDevice([] { return host::RunningStartedPrograms() == 0; }));
  EXPECT_TRUE(std::filesystem::exists(done));
  EXPECT_FALSE(host::StartedProgramEnds().front().endedAtLimit);
}

struct RefusedCase {
  const char* name;
  std::string script;  // "" names a file that is not there
  mode_t mode;
  DWORD error;
  friend void PrintTo(const RefusedCase& row, std::ostream* out) { *out << row.name; }
};

class RefusedPrograms : public StartedPrograms, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedPrograms, FailWithTheDevicesError) {
  const RefusedCase& row = GetParam();
  const std::string path = folder_ + "/program";
  // The row without a script writes nothing, so the path names no file and its mode goes unused.
  if (!row.script.empty()) {
    harness::WriteFile(path, row.script);
    chmod(path.c_str(), row.mode);
  }
  PROCESS_INFORMATION started{};
  // Clears the error first, so that the value checked below cannot be left over from an earlier
  // call.
  SetLastError(ERROR_SUCCESS);
  EXPECT_FALSE(Start(path, u"1 2 3", &started));
  EXPECT_EQ(GetLastError(), row.error);
  // A file that cannot be executed is reported by the call itself, not as a program that started
  // and soon ended.
  EXPECT_EQ(host::RunningStartedPrograms(), 0);
  EXPECT_EQ(started.hProcess, HANDLE{});
}

// Root may read any file, but runs only one that someone may run.
INSTANTIATE_TEST_SUITE_P(Files, RefusedPrograms,
                         testing::Values(RefusedCase{"no such file", "", 0, ERROR_FILE_NOT_FOUND},
                                         RefusedCase{"not runnable", "#!/bin/sh\n", 0644,
                                                     ERROR_ACCESS_DENIED},
                                         RefusedCase{"a text without an interpreter line",
                                                     "echo started\n", 0755, ERROR_BAD_EXE_FORMAT}),
                         tests::RowName{});

// Each call in the table departs from an accepted one in a single argument, so that argument alone
// accounts for the refusal.
TEST_F(StartedPrograms, TakesTheOtherParametersOnlyAsTheDeviceDoes) {
  const std::u16string path = host::FromUtf8(Script("quiet", "exit 0\n"));
  const LPCWSTR name = path.c_str();
  std::u16string arguments = u"1";
  const LPWSTR line = arguments.data();
  PROCESS_INFORMATION started{};
  // Only its address matters: it serves as an environment pointer that is not null.
  int environment = 0;
  struct Call {
    const char* what;
    std::function<BOOL()> make;
  };
  const Call calls[] = {
      {"no name",
       [&] {
         return CreateProcessW(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                               &started);
       }},
      {"an empty name",
       [&] {
         return CreateProcessW(u"", line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                               &started);
       }},
      {"no record",
       [&] {
         return CreateProcessW(name, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                               nullptr);
       }},
      {"handles inherited",
       [&] {
         return CreateProcessW(name, line, nullptr, nullptr, TRUE, 0, nullptr, nullptr, nullptr,
                               &started);
       }},
      {"flags",
       [&] {
         return CreateProcessW(name, line, nullptr, nullptr, FALSE, 1, nullptr, nullptr, nullptr,
                               &started);
       }},
      {"an environment",
       [&] {
         return CreateProcessW(name, line, nullptr, nullptr, FALSE, 0, &environment, nullptr,
                               nullptr, &started);
       }},
      {"a folder",
       [&] {
         return CreateProcessW(name, line, nullptr, nullptr, FALSE, 0, nullptr, u"/", nullptr,
                               &started);
       }},
  };
  for (const Call& call : calls) {
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(call.make()) << call.what;
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << call.what;
  }
  EXPECT_EQ(host::RunningStartedPrograms(), 0);
  // The same name with everything else null or zero is accepted, which shows that the refusals
  // above were not due to the script. Nobody waits for this program; the fixture's power-off deals
  // with it if it still runs.
  EXPECT_TRUE(CreateProcessW(name, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                             &started))
      << "no arguments at all";
}

// A limit shortened from the device's 10 seconds, so that the test is quick.
class StartedProgramsAtTheirLimit : public StartedPrograms {
 protected:
  StartedProgramsAtTheirLimit() : StartedPrograms(300) {}
};

TEST_F(StartedProgramsAtTheirLimit, OneStillRunningIsEndedWithWhatItStarted) {
  const std::string helper = folder_ + "/helper";
  // The shell records the process id of its background sleep, then waits for it, so both are still
  // running when the 300 ms are over.
  const std::string path = Script("hangs", "sleep 60 &\necho $! > \"" + helper + "\"\nwait\n");
  PROCESS_INFORMATION started{};
  ASSERT_TRUE(Start(path, u"", &started));
  ASSERT_TRUE(WaitOnTheDevice([] { return host::RunningStartedPrograms() == 0; }));
  ASSERT_EQ(host::StartedProgramEnds().size(), 1u);
  const host::StartedProgramEnd& end = host::StartedProgramEnds().front();
  EXPECT_TRUE(end.endedAtLimit);
  EXPECT_TRUE(WIFSIGNALED(end.status) && WTERMSIG(end.status) == SIGKILL);
  // atoi gives 0 for an empty file, so the next check also catches a helper id that was never
  // written.
  const pid_t sleeper = std::atoi(harness::ReadFile(helper).c_str());
  ASSERT_GT(sleeper, 0);
  // The sleeper is the script's child, not the device's, so its end is not among the device's
  // records and has to be polled for.
  EXPECT_TRUE(WaitOnTheDevice([sleeper] { return Gone(sleeper); }))
      << "what it started in its group ends with it";
}

TEST_F(StartedProgramsAtTheirLimit, PowerOffEndsOneStillRunning) {
  // Raises the fixture's 300 ms to a minute before the start, so that power-off and not the limit
  // ends the program.
  host::SetStartedProgramLimit(60000);
  // With exec the sleep replaces the shell and keeps its process id, so dwProcessId is the
  // sleeping program itself.
  const std::string path = Script("hangs", "exec sleep 60\n");
  PROCESS_INFORMATION started{};
  ASSERT_TRUE(Start(path, u"", &started));
  PowerOffNow();
  // Checked at once, with no wait on the device: PowerOff must have killed and collected the
  // program by the time it returns.
  EXPECT_FALSE(host::ReadProcessStat(static_cast<pid_t>(started.dwProcessId)))
      << "ended and collected";
  EXPECT_EQ(host::RunningStartedPrograms(), 0);
  EXPECT_TRUE(host::StartedProgramEnds().empty()) << "the records go with the device";
}

}  // namespace
