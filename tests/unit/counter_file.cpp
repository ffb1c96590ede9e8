// The counter file: its exact text, how any text reads back, and that a write
// that fails leaves the previous file as it was.
#include "traffic/counter_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>

#include "app/app_state.h"
#include "tests/support/program_harness.h"
#include "tests/support/temporary_data_home.h"

namespace {

namespace fs = std::filesystem;

using harness::ReadFile;
using harness::TemporaryDataHome;
using harness::WriteFile;

const std::string kCounterFile = "Windows/info.tm";

void SetAccumulators(INT dayIn, INT dayOut, INT monthIn, INT monthOut, INT totalIn, INT totalOut,
                     INT dayStamp) {
  TrafficState& traffic = appState.traffic;
  traffic.dayIn = dayIn;
  traffic.dayOut = dayOut;
  traffic.monthIn = monthIn;
  traffic.monthOut = monthOut;
  traffic.totalIn = totalIn;
  traffic.totalOut = totalOut;
  traffic.dayStamp = dayStamp;
}

std::array<INT, kCounterFileValues> Accumulators() {
  const TrafficState& traffic = appState.traffic;
  return {traffic.dayIn,   traffic.dayOut,   traffic.monthIn, traffic.monthOut,
          traffic.totalIn, traffic.totalOut, traffic.dayStamp};
}

class CounterFile : public ::testing::Test {
 protected:
  void SetUp() override { ResetAppState(); }
  std::string Content() const { return ReadFile(home.DevicePath(kCounterFile)); }
  // Anything beside the counter file in its folder: the program's ".new"
  // file or a temporary file of the host's.
  bool TemporaryLeft() const {
    std::error_code error;
    for (const fs::directory_entry& entry :
         fs::directory_iterator(home.DevicePath("Windows"), error)) {
      if (entry.path().filename() != "info.tm") return true;
    }
    return false;
  }

  TemporaryDataHome home;
};

TEST_F(CounterFile, SessionEndExampleIsTwentyFourCharacters) {
  SetAccumulators(12, 3, 450, 61, 980, 120, MakeDayStamp(2008, 12, 27));
  EXPECT_TRUE(WriteCounters());
  EXPECT_EQ(Content(), "12 3 450 61 980 120 8627");
  EXPECT_EQ(Content().size(), 24u);
  EXPECT_FALSE(TemporaryLeft());
}

TEST_F(CounterFile, WritingReplacesTheWholeFile) {
  WriteFile(home.DevicePath(kCounterFile), "999999 999999 999999 999999 999999 999999 99999\n");
  const INT values[] = {-5, 0, 2147483647, -2147483647 - 1, 1, 2, -369};
  EXPECT_TRUE(WriteCounterFile(kCounterFilePath, values, kCounterFileValues));
  EXPECT_EQ(Content(), "-5 0 2147483647 -2147483648 1 2 -369");
}

// The snapshot adds the running session's kilobytes to every accumulator and
// leaves the figures in memory alone.
TEST_F(CounterFile, SnapshotIncludesTheRunningSession) {
  SetAccumulators(12, 3, 450, 61, 980, 120, 8627);
  appState.traffic.online = true;
  appState.traffic.sessionReceived = 5 * 1024 + 1023;
  appState.traffic.sessionSent = 2 * 1024;
  SaveCounterSnapshot();
  EXPECT_EQ(Content(), "17 5 455 63 985 122 8627");
  EXPECT_EQ(appState.traffic.dayIn, 12);
  EXPECT_EQ(appState.traffic.sessionReceived, 5u * 1024 + 1023);
}

struct ReadCase {
  const char* name;
  const char* content;
  std::array<INT, kCounterFileValues> expected;
};

// Before each read the seven figures hold 100 to 106, so untouched ones show.
constexpr std::array<INT, kCounterFileValues> kBefore{100, 101, 102, 103, 104, 105, 106};

const ReadCase kReadCases[] = {
    {"the example", "12 3 450 61 980 120 8627", {12, 3, 450, 61, 980, 120, 8627}},
    {"two numbers", "5 6", {5, 6, 102, 103, 104, 105, 106}},
    {"nine numbers", "1 2 3 4 5 6 7 8 9", {1, 2, 3, 4, 5, 6, 7}},
    {"line ends and runs of blanks", "1\n2\r\n3   4\t5  6\n\n7\n", {1, 2, 3, 4, 5, 6, 7}},
    {"leading blanks", "   8 9 10 11 12 13 14", {8, 9, 10, 11, 12, 13, 14}},
    {"text in the middle", "1 2 abc 4 5 6 7", {1, 2, 102, 103, 104, 105, 106}},
    {"a number run into text", "1 2x 3 4 5 6 7", {1, 2, 102, 103, 104, 105, 106}},
    {"negative values", "-5 -1 0 0 0 0 -369", {-5, -1, 0, 0, 0, 0, -369}},
    {"empty", "", {100, 101, 102, 103, 104, 105, 106}},
    {"text after the seventh", "1 2 3 4 5 6 7 trailing words", {1, 2, 3, 4, 5, 6, 7}},
};

TEST_F(CounterFile, AnyTextReadsBackAsFarAsItGoes) {
  for (const ReadCase& item : kReadCases) {
    SCOPED_TRACE(item.name);
    WriteFile(home.DevicePath(kCounterFile), item.content);
    SetAccumulators(100, 101, 102, 103, 104, 105, 106);
    LoadCounters();
    EXPECT_EQ(Accumulators(), item.expected);
  }
}

TEST_F(CounterFile, OddFileIsWrittenBackWithSingleSpaces) {
  WriteFile(home.DevicePath(kCounterFile), "1\n2   3\r\n4 5\t6 7 8");
  LoadCounters();
  EXPECT_TRUE(WriteCounters());
  EXPECT_EQ(Content(), "1 2 3 4 5 6 7");
}

TEST_F(CounterFile, MissingFileFailsAndChangesNothing) {
  SetAccumulators(100, 101, 102, 103, 104, 105, 106);
  TrafficState& traffic = appState.traffic;
  INT* const destinations[kCounterFileValues] = {
      &traffic.dayIn,   &traffic.dayOut,   &traffic.monthIn,  &traffic.monthOut,
      &traffic.totalIn, &traffic.totalOut, &traffic.dayStamp,
  };
  EXPECT_FALSE(ReadCounterFile(kCounterFilePath, destinations));
  EXPECT_EQ(Accumulators(), kBefore);
}

// Root passes permission checks by its file-override capabilities; dropping
// them from the effective set for a while lets a read-only folder refuse it.
class FileOverridesDropped {
 public:
  FileOverridesDropped() {
    if (syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
    reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    dropped_ = syscall(SYS_capset, &header_, reduced) == 0;
  }
  ~FileOverridesDropped() {
    if (dropped_) syscall(SYS_capset, &header_, saved_);
  }
  FileOverridesDropped(const FileOverridesDropped&) = delete;
  FileOverridesDropped& operator=(const FileOverridesDropped&) = delete;

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2]{};
  bool dropped_ = false;
};

bool CanCreateIn(const std::string& folder) {
  const std::string probe = folder + "/probe";
  const int descriptor = open(probe.c_str(), O_WRONLY | O_CREAT, 0600);
  if (descriptor < 0) return false;
  close(descriptor);
  unlink(probe.c_str());
  return true;
}

const char kPrevious[] = "1 2 3 4 5 6 8627";

TEST_F(CounterFile, ReadOnlyFolderFailsAndKeepsThePreviousFile) {
  WriteFile(home.DevicePath(kCounterFile), kPrevious);
  const std::string folder = home.DevicePath("Windows");
  ASSERT_EQ(chmod(folder.c_str(), 0500), 0);
  FileOverridesDropped overridesDropped;
  if (CanCreateIn(folder)) GTEST_SKIP() << "this user writes into read-only folders";

  SetAccumulators(7, 7, 7, 7, 7, 7, 9081);
  EXPECT_FALSE(WriteCounters());
  EXPECT_EQ(Content(), kPrevious);
  EXPECT_FALSE(TemporaryLeft());
}

// While it lives, files of this process can hold no more than a few bytes:
// the open succeeds and the bytes are refused when they are flushed, as on
// a full file system.
class FileSizeLimited {
 public:
  FileSizeLimited() {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved_;
    limited.rlim_cur = 4;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimited() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, previousHandler_);
  }
  FileSizeLimited(const FileSizeLimited&) = delete;
  FileSizeLimited& operator=(const FileSizeLimited&) = delete;

 private:
  rlimit saved_{};
  sighandler_t previousHandler_ = SIG_DFL;
};

TEST_F(CounterFile, FullFileSystemFailsAndKeepsThePreviousFile) {
  WriteFile(home.DevicePath(kCounterFile), kPrevious);
  SetAccumulators(7, 7, 7, 7, 7, 7, 9081);
  {
    FileSizeLimited full;
    EXPECT_FALSE(WriteCounters());
  }
  EXPECT_EQ(Content(), kPrevious);
  EXPECT_FALSE(TemporaryLeft());
}

// A link planted where the new file is written: the file it points at is
// neither written nor moved into the counter file's place.
TEST_F(CounterFile, APlantedLinkIsNotFollowed) {
  const std::string elsewhere = home.home() + "/elsewhere";
  WriteFile(elsewhere, "someone else's file");
  WriteFile(home.DevicePath(kCounterFile), kPrevious);
  fs::create_symlink(elsewhere, home.DevicePath(kCounterFile + ".new"));

  SetAccumulators(7, 7, 7, 7, 7, 7, 9081);
  EXPECT_TRUE(WriteCounters());
  EXPECT_EQ(ReadFile(elsewhere), "someone else's file");
  EXPECT_FALSE(fs::is_symlink(home.DevicePath(kCounterFile)));
  EXPECT_EQ(Content(), "7 7 7 7 7 7 9081");
  EXPECT_EQ(fs::status(home.DevicePath(kCounterFile)).permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_FALSE(TemporaryLeft());
}

}  // namespace
