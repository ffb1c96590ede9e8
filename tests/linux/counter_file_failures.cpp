// The counter file on a disk that fails, with no device booted: a folder
// that refuses new files also to root, and a full file system mounted for
// the test in a mount namespace of its own (which needs root). A failed
// write keeps the previous file and is said once, in the log or on
// standard error.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "app/app_state.h"
#include "app/log.h"
#include "tests/support/counter_file_test.h"
#include "tests/support/file_overrides_dropped.h"
#include "tests/support/full_file_system.h"
#include "tests/support/program_harness.h"
#include "traffic/counter_file.h"

namespace {

using harness::FileOverridesDropped;
using harness::FullFileSystem;
using harness::SetAccumulators;
using harness::WriteFile;

// What the counter file held before a write that fails.
const char kPrevious[] = "1 2 3 4 5 6 8627";

class CounterFile : public harness::CounterFileTest {
 protected:
  // A snapshot that cannot be written fails; the counter file keeps every
  // byte it had, nothing is left beside it, and the log says why with the C
  // library's error number.
  void ExpectSnapshotFailsWith(int error) const {
    SetAccumulators(7, 7, 7, 7, 7, 7, 9081);
    OpenLog();
    EXPECT_FALSE(SaveCounterSnapshot());
    CloseLog();
    EXPECT_TRUE(appState.traffic.fileBehind);
    EXPECT_EQ(Content(), kPrevious);
    EXPECT_FALSE(TemporaryLeft());
    EXPECT_NE(Log().find(" - counter file not written - " + std::to_string(error) + "\n"),
              std::string::npos)
        << Log();
  }
};

bool CanCreateIn(const std::string& folder) {
  const std::string probe = folder + "/probe";
  const int descriptor = open(probe.c_str(), O_WRONLY | O_CREAT, 0600);
  if (descriptor < 0) return false;
  close(descriptor);
  unlink(probe.c_str());
  return true;
}

TEST_F(CounterFile, ReadOnlyFolderFailsAndKeepsThePreviousFile) {
  WriteFile(home.DevicePath("Windows/info.tm"), kPrevious);
  const std::string folder = home.DevicePath("Windows");
  ASSERT_EQ(chmod(folder.c_str(), 0500), 0);
  FileOverridesDropped overridesDropped;
  if (CanCreateIn(folder)) GTEST_SKIP() << "this user writes into read-only folders";
  ExpectSnapshotFailsWith(EACCES);
}

TEST_F(CounterFile, FullFileSystemFailsAndKeepsThePreviousFile) {
  FullFileSystem full(home.DevicePath("Windows"), kPrevious);
  if (!full.mounted()) GTEST_SKIP() << "a full file system needs root to mount it";
  ExpectSnapshotFailsWith(ENOSPC);
}

// Without a log open, a failure goes to standard error: once, with the C
// library's error (ENOSPC from the full file system), however often the
// writes fail, and then once the write that works again.
TEST_F(CounterFile, WithoutALogFailuresAreToldOnStandardErrorOnce) {
  FullFileSystem full(home.DevicePath("Windows"));
  if (!full.mounted()) GTEST_SKIP() << "a full file system needs root to mount it";
  testing::internal::CaptureStderr();
  EXPECT_FALSE(SaveCounterSnapshot());
  EXPECT_FALSE(SaveCounterSnapshot());
  full.Free();
  EXPECT_TRUE(SaveCounterSnapshot());
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_NE(told.find(" - counter file not written - 28\n"), std::string::npos) << told;
  EXPECT_EQ(told.find("counter file not written"), told.rfind("counter file not written")) << told;
  EXPECT_NE(told.find(" - counter file written again\n"), std::string::npos) << told;
  EXPECT_FALSE(appState.traffic.fileBehind);
}

}  // namespace
