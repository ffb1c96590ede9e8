// Tool help's process snapshot: the host's real processes of this user by
// their program files and this one by the device's executable name, the
// size check of the process record, a scripted list and a snapshot that
// fails.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "app/app_state.h"
#include "app/start_up.h"
#include "host/host.h"
#include "host/system/processes.h"
#include "host/system/utf8.h"
#include "platform/toolhelp.h"
#include "tests/support/case_names.h"
#include "tests/support/temporary_home.h"
#include "tests/support/wenlox_process.h"

namespace {

// Checks the process list that tool help gives: the host's real one, a scripted one and a failed
// one. Tests that need the whole list read it through Walk, which takes a snapshot, copies its
// records into Listed values and closes it again. The script and the armed failure belong to the
// host layer, not to a test, so the fixture resets them after each one. The last tests fork
// children that bear the name Wenlox2.exe and must stay in the process table until both Walk and
// FindRunningCopy have looked.
struct Listed {
  DWORD processId;
  std::u16string name;
  DWORD parentId;
  DWORD threads;
};

// The whole walk as the program makes it, with one record of the right size.
std::vector<Listed> Walk() {
  std::vector<Listed> listed;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return listed;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    listed.push_back(
        {entry.th32ProcessID, entry.szExeFile, entry.th32ParentProcessID, entry.cntThreads});
  }
  // Both calls end the loop with FALSE, at the end of the list as on an error. Only the last error
  // tells the two apart, and it has to be read before the close can change it.
  EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
  EXPECT_TRUE(CloseToolhelp32Snapshot(snapshot));
  return listed;
}

class ProcessSnapshot : public testing::Test {
 protected:
  void TearDown() override { host::ResetProcesses(); }
};

TEST_F(ProcessSnapshot, ARealRecordHoldsTheParentAndTheThreadCount) {
  // Locked before the thread starts, so the thread blocks on it and is sure to be alive while Walk
  // counts. It has to be unlocked before join, which would otherwise wait for ever.
  std::mutex held;
  held.lock();
  std::thread second([&held] { std::lock_guard<std::mutex> waits(held); });
  const std::vector<Listed> listed = Walk();
  held.unlock();
  second.join();
  const auto self = std::find_if(listed.begin(), listed.end(), [](const Listed& process) {
    return process.processId == static_cast<DWORD>(getpid());
  });
  ASSERT_NE(self, listed.end());
  EXPECT_EQ(self->parentId, static_cast<DWORD>(getppid()));
  EXPECT_GE(self->threads, 2u) << "this thread and the one waiting";
}

class WrongRecordSize : public ProcessSnapshot, public testing::WithParamInterface<DWORD> {};

TEST_P(WrongRecordSize, FailsTheWalkWithInvalidParameter) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  ASSERT_NE(snapshot, INVALID_HANDLE_VALUE);
  PROCESSENTRY32 entry{};
  entry.dwSize = GetParam();
  SetLastError(0);
  EXPECT_FALSE(Process32First(snapshot, &entry));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  SetLastError(0);
  EXPECT_FALSE(Process32Next(snapshot, &entry));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(entry.szExeFile[0], 0);
  CloseToolhelp32Snapshot(snapshot);
}

// 563 and 565 lie one byte on either side of 564: a check for at least the size would let 565
// through, and one for at most the size would let 0 and 563 through.
INSTANTIATE_TEST_SUITE_P(Sizes, WrongRecordSize, testing::Values(0u, 563u, 565u));

TEST_F(ProcessSnapshot, ScriptedListIsWalkedInOrderWithThisProcessFirst) {
  host::SetScriptedProcesses({u"Wenlox2.exe", u"explorer.exe", u"Wenlox2.exe"});
  std::vector<Listed> listed = Walk();
  ASSERT_EQ(listed.size(), 3u);
  // The first name in the script gets this process's own id; the second Wenlox2.exe must get
  // another, or it could not be told from this one.
  EXPECT_EQ(listed[0].processId, static_cast<DWORD>(getpid()));
  EXPECT_EQ(listed[0].name, u"Wenlox2.exe");
  EXPECT_EQ(listed[1].name, u"explorer.exe");
  EXPECT_EQ(listed[2].name, u"Wenlox2.exe");
  EXPECT_NE(listed[2].processId, listed[0].processId);

  host::UseRealProcesses();
  EXPECT_GT(Walk().size(), 1u);
}

TEST_F(ProcessSnapshot, FailedSnapshotFailsOnceAndPowerOffGoesBackToTheRealList) {
  host::SetScriptedProcesses({u"Wenlox2.exe"});
  // Armed for one call: the snapshot below uses it up, and the Walk after it sees the single
  // scripted process again.
  host::FailNextProcessSnapshot();
  EXPECT_EQ(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0), INVALID_HANDLE_VALUE);
  EXPECT_EQ(Walk().size(), 1u);

  host::ResetProcesses();
  EXPECT_GT(Walk().size(), 1u);
}

TEST_F(ProcessSnapshot, ClosedOrUnknownSnapshotIsAnInvalidHandle) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  ASSERT_TRUE(CloseToolhelp32Snapshot(snapshot));
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  SetLastError(0);
  EXPECT_FALSE(Process32First(snapshot, &entry));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(CloseToolhelp32Snapshot(snapshot));
  EXPECT_EQ(CreateToolhelp32Snapshot(0, 0), INVALID_HANDLE_VALUE);
}

// Processes the test starts, all killed and reaped at the end.
class Processes {
 public:
  ~Processes() {
    for (pid_t process : started_) {
      // An ended child stays a zombie until it is waited for, so its id still means that child
      // here. The kill comes first because waitpid would otherwise sit out the sleep of a running
      // one.
      kill(process, SIGKILL);
      waitpid(process, nullptr, 0);
    }
  }
  void Add(pid_t process) {
    // fork gives -1 on failure, and kill with -1 would signal every process this user may signal.
    if (process > 0) started_.push_back(process);
  }

 private:
  std::vector<pid_t> started_;
};

constexpr uid_t kNobody = 65534;

// The name the real list gives a process; empty when it is not listed.
std::u16string ListedName(pid_t process) {
  for (const Listed& listed : Walk()) {
    if (listed.processId == static_cast<DWORD>(process)) return listed.name;
  }
  return u"";
}

// Waits until the child runs the program file of that name.
void AwaitExecuted(pid_t child, const std::string& file) {
  const std::string link = "/proc/" + std::to_string(child) + "/exe";
  EXPECT_TRUE(harness::WaitUntil(
      [&] {
        std::error_code error;
        return std::filesystem::read_symlink(link, error).filename() == file;
      },
      std::chrono::seconds(5)))
      << "process " << child << " did not start " << file;
}

// A child that sleeps, once its program file is /bin/sleep.
pid_t StartSleeper(Processes* processes) {
  const pid_t child = fork();
  if (child == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    execl("/bin/sleep", "sleep", "30", static_cast<char*>(nullptr));
    _exit(127);
  }
  processes->Add(child);
  AwaitExecuted(child, "sleep");
  return child;
}

// The program on the device is the device's executable, whatever its file
// here is called; any other process keeps the name of its file.
TEST_F(ProcessSnapshot, TheRealListNamesThisProcessAsTheDevicesExecutableAndOthersByTheirFiles) {
  ASSERT_NE(std::filesystem::read_symlink("/proc/self/exe").filename(), "Wenlox2.exe");
  Processes processes;
  const pid_t sleeper = StartSleeper(&processes);
  EXPECT_EQ(ListedName(getpid()), u"Wenlox2.exe");
  EXPECT_EQ(ListedName(sleeper), u"sleep");
  appState.settings.trayIcon = true;  // a wrong answer would be silent
  EXPECT_FALSE(FindRunningCopy(u"Wenlox2.exe")) << "this process alone is no copy";
}

// The kernel's own threads run no program file: none of them is listed,
// however many the machine has.
TEST_F(ProcessSnapshot, TheKernelsThreadsAreNotListed) {
  constexpr std::uint32_t kKernelThreadFlag = 0x00200000;
  const std::vector<Listed> listed = Walk();
  ASSERT_FALSE(listed.empty());
  for (const Listed& process : listed) {
    const std::optional<host::ProcessStat> stat =
        host::ReadProcessStat(static_cast<pid_t>(process.processId));
    if (!stat) continue;  // ended since
    EXPECT_FALSE(stat->flags & kKernelThreadFlag)
        << "process " << process.processId << " is the kernel's";
  }
}

// A copy of sleep named Wenlox2.exe, run by another user.
void StartForeignCopy(const std::string& folder, Processes* processes) {
  const std::string program = folder + "/Wenlox2.exe";
  if (!std::filesystem::exists(program)) {
    std::filesystem::copy_file("/bin/sleep", program);
    std::filesystem::permissions(folder, std::filesystem::perms::all);
  }
  const pid_t child = fork();
  if (child == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (setgid(kNobody) == 0 && setuid(kNobody) == 0) {
      execl(program.c_str(), "Wenlox2.exe", "30", static_cast<char*>(nullptr));
    }
    _exit(127);
  }
  processes->Add(child);
  AwaitExecuted(child, "Wenlox2.exe");
}

// A process of this user that gave itself the name and has ended since.
void StartRenamedProcess(const std::string&, Processes* processes) {
  const pid_t child = fork();
  if (child == 0) {
    // Changes only the name the kernel keeps for the thread; the link to the program file still
    // names the test program.
    prctl(PR_SET_NAME, "Wenlox2.exe");
    _exit(0);
  }
  siginfo_t ended{};
  // WNOWAIT waits for the end but leaves the child unreaped, so its entry is still in the process
  // table when the list is walked.
  waitid(P_PID, static_cast<id_t>(child), &ended, WEXITED | WNOWAIT);
  processes->Add(child);
}

// The kernel's line of a process is read past its command name, which any
// process may set to hold blanks and parentheses, even ones that look like
// the fields after it.
TEST_F(ProcessSnapshot, TheKernelsLineIsReadPastANameWithBlanksAndParentheses) {
  constexpr char kName[] = "x) R 1 (y) 2";
  const pid_t child = fork();
  if (child == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    prctl(PR_SET_NAME, kName);
    pause();
    _exit(0);
  }
  Processes processes;
  processes.Add(child);
  const std::string comm = "/proc/" + std::to_string(child) + "/comm";
  std::optional<host::ProcessStat> stat;
  ASSERT_TRUE(harness::WaitUntil(
      [&] {
        std::ifstream file(comm);
        std::string name;
        std::getline(file, name);
        stat = host::ReadProcessStat(child);
        return name == kName && stat && stat->state == 'S';
      },
      std::chrono::seconds(5)))
      << "the child did not name itself and wait";
  const std::optional<host::ProcessStat> self = host::ReadProcessStat(getpid());
  ASSERT_TRUE(self);
  EXPECT_EQ(stat->parent, getpid());
  EXPECT_EQ(stat->threads, 1u);
  EXPECT_GE(stat->startTime, self->startTime);
  EXPECT_EQ(self->parent, getppid());
  EXPECT_FALSE(host::ReadProcessStat(host::kLargestProcessId)) << "no such process";
}

struct PretenderCase {
  const char* name;
  void (*start)(const std::string& folder, Processes* processes);
  bool needsRoot;

  friend void PrintTo(const PretenderCase& row, std::ostream* out) { *out << row.name; }
};

class Pretenders : public ProcessSnapshot, public testing::WithParamInterface<PretenderCase> {};

// Two processes that look like copies of Wenlox but are not this user's
// copies: the list does not show them by that name, so they keep no copy
// of Wenlox from starting.
TEST_P(Pretenders, AreNotListedAsCopies) {
  if (GetParam().needsRoot && geteuid() != 0) GTEST_SKIP() << "another user's process needs root";
  const std::string folder = harness::MakeTemporaryDirectory("wenlox-pretenders");
  {
    Processes processes;
    for (int copy = 0; copy < 2; ++copy) GetParam().start(folder, &processes);
    for (const Listed& process : Walk()) {
      if (process.processId == static_cast<DWORD>(getpid())) continue;
      EXPECT_NE(process.name, u"Wenlox2.exe") << "process " << process.processId;
    }
    appState.settings.trayIcon = true;  // a wrong answer would be silent
    EXPECT_FALSE(FindRunningCopy(u"Wenlox2.exe"));
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Pretenders,
    testing::Values(PretenderCase{"another user's Wenlox2.exe", StartForeignCopy, true},
                    PretenderCase{"processes renamed Wenlox2.exe", StartRenamedProcess, false}),
    tests::RowName{});

}  // namespace
