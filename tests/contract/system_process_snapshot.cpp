// Tool help's process snapshot: the host's real processes, the size check
// of the process record, a scripted list and a snapshot that fails.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/host.h"
#include "host/system/processes.h"
#include "host/system/utf8.h"
#include "platform/toolhelp.h"

namespace {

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
  EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
  EXPECT_TRUE(CloseToolhelp32Snapshot(snapshot));
  return listed;
}

class ProcessSnapshot : public testing::Test {
 protected:
  void TearDown() override { host::ResetProcesses(); }
};

TEST_F(ProcessSnapshot, RealListHoldsThisProcessByItsProgramFileName) {
  std::u16string ownName =
      host::FromUtf8(std::filesystem::read_symlink("/proc/self/exe").filename().string());
  bool found = false;
  for (const Listed& process : Walk()) {
    found = found || (process.processId == static_cast<DWORD>(getpid()) && process.name == ownName);
  }
  EXPECT_TRUE(found);
}

TEST_F(ProcessSnapshot, ARealRecordHoldsTheParentAndTheThreadCount) {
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

INSTANTIATE_TEST_SUITE_P(Sizes, WrongRecordSize, testing::Values(0u, 563u, 565u));

TEST_F(ProcessSnapshot, ScriptedListIsWalkedInOrderWithThisProcessFirst) {
  host::SetScriptedProcesses({u"Wenlox2.exe", u"explorer.exe", u"Wenlox2.exe"});
  std::vector<Listed> listed = Walk();
  ASSERT_EQ(listed.size(), 3u);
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

}  // namespace
