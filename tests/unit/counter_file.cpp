// The counter file: its exact text, how any text reads back, and that a write
// that fails leaves the previous file as it was.
#include "traffic/counter_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/log.h"
#include "tests/support/case_names.h"
#include "tests/support/program_harness.h"
#include "tests/support/temporary_data_home.h"
#include "traffic/day_stamp.h"

namespace {

namespace fs = std::filesystem;

using harness::ReadFile;
using harness::TemporaryDataHome;
using harness::WriteFile;

const std::string kCounterFile = "Windows/info.tm";
// What the counter file held before a write that fails.
const char kPrevious[] = "1 2 3 4 5 6 8627";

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

// The accumulators of the example and a session on `link`: the bytes the
// counters do not hold yet, and the link's totals as last read beside them.
void StartSession(DWORD link, DWORD unfoldedReceived, DWORD unfoldedSent, DWORD linkReceived,
                  DWORD linkSent) {
  SetAccumulators(12, 3, 450, 61, 980, 120, 8627);
  TrafficState& traffic = appState.traffic;
  traffic.online = true;
  traffic.link = static_cast<HRASCONN>(link);
  traffic.unfoldedReceived = unfoldedReceived;
  traffic.unfoldedSent = unfoldedSent;
  traffic.sessionReceived = linkReceived;
  traffic.sessionSent = linkSent;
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
  std::string Log() const { return ReadFile(home.DevicePath("wenlox.log")); }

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

  TemporaryDataHome home;
};

TEST_F(CounterFile, SessionEndExampleIsTwentyFourCharacters) {
  SetAccumulators(12, 3, 450, 61, 980, 120, MakeDayStamp(2008, 12, 27));
  EXPECT_TRUE(SaveCounterSnapshot());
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

// While online the snapshot adds the running session's kilobytes to every
// accumulator, names the session's link and the link's totals that these
// kilobytes cover, and leaves the figures in memory alone.
struct SnapshotCase {
  const char* name;
  DWORD unfoldedReceived, unfoldedSent;
  DWORD linkReceived, linkSent;
  const char* content;
  friend void PrintTo(const SnapshotCase& row, std::ostream* out) { *out << row.name; }
};

class Snapshot : public CounterFile, public testing::WithParamInterface<SnapshotCase> {};

TEST_P(Snapshot, HoldsTheSessionAndTheLinkTotalsItCovers) {
  const SnapshotCase& row = GetParam();
  StartSession(0x9ABCDEF0u, row.unfoldedReceived, row.unfoldedSent, row.linkReceived, row.linkSent);
  const TrafficState& traffic = appState.traffic;
  EXPECT_TRUE(SaveCounterSnapshot());
  EXPECT_EQ(Content(), row.content);
  EXPECT_EQ(traffic.dayIn, 12);
  EXPECT_EQ(traffic.unfoldedReceived, row.unfoldedReceived);
  EXPECT_EQ(traffic.sessionReceived, row.linkReceived);
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, Snapshot,
    testing::Values(
        // The rest of a kilobyte is not in the figures, so not in the totals either.
        SnapshotCase{"whole and part kilobytes", 5 * 1024 + 1023, 2 * 1024, 5 * 1024 + 1023,
                     2 * 1024, "17 5 455 63 985 122 8627 -1698898192 5120 2048"},
        SnapshotCase{"a session that began beyond the link's start", 1024 + 10, 0, 90000 + 1034,
                     70000, "13 3 451 61 981 120 8627 -1698898192 91024 70000"},
        // Totals beyond 2^31 print as the negative numbers of their bit pattern.
        SnapshotCase{"totals of more than 2 GiB", 0, 3072, 0, 0xC0000C00u,
                     "12 6 450 64 980 123 8627 -1698898192 0 -1073738752"},
        // The link's count wrapped a moment ago: the rest of a kilobyte would
        // reach below 0, and the whole total is taken.
        SnapshotCase{"a count that has just wrapped", 1024 + 900, 0, 100, 0,
                     "13 3 451 61 981 120 8627 -1698898192 100 0"},
        // A rest as large as the total still fits below it.
        SnapshotCase{"a rest equal to the link's total", 1024 + 100, 0, 100, 0,
                     "13 3 451 61 981 120 8627 -1698898192 0 0"}),
    tests::RowName{});

TEST_F(CounterFile, OfflineTheSnapshotIsTheSevenValues) {
  SetAccumulators(12, 3, 450, 61, 980, 120, 8627);
  appState.traffic.link = static_cast<HRASCONN>(0x100u);
  EXPECT_TRUE(SaveCounterSnapshot());
  EXPECT_EQ(Content(), "12 3 450 61 980 120 8627");
}

// The links that earlier sessions followed come after the seven values, the
// most recent first; while a session runs its own link comes before them,
// and its older entry is left out.
TEST_F(CounterFile, TheHeldLinksFollowTheSevenValuesTheSessionsOwnFirst) {
  SetAccumulators(12, 3, 450, 61, 980, 120, 8627);
  TrafficState& traffic = appState.traffic;
  traffic.heldLinks[0] = HeldLink{static_cast<HRASCONN>(0x200u), 2048, 4096};
  traffic.heldLinks[1] = HeldLink{static_cast<HRASCONN>(0x100u), 1024, 3072};
  EXPECT_TRUE(SaveCounterSnapshot());
  EXPECT_EQ(Content(), "12 3 450 61 980 120 8627 512 4096 2048 256 3072 1024");

  StartSession(0x100u, 1024, 0, 5120, 1024);
  traffic.heldLinks[0] = HeldLink{static_cast<HRASCONN>(0x200u), 2048, 4096};
  traffic.heldLinks[1] = HeldLink{static_cast<HRASCONN>(0x100u), 1024, 3072};
  EXPECT_TRUE(SaveCounterSnapshot());
  EXPECT_EQ(Content(), "13 3 451 61 981 120 8627 256 5120 1024 512 4096 2048");
}

// A snapshot after another: written (a new file moved into place) only when
// its values differ from those of the first. Between the two, the session
// or the counters change as the row says.
struct SecondSnapshotCase {
  const char* name;
  void (*change)(TrafficState& traffic);
  bool written;
  const char* content;  // after the second
  friend void PrintTo(const SecondSnapshotCase& row, std::ostream* out) { *out << row.name; }
};

class SecondSnapshot : public CounterFile, public testing::WithParamInterface<SecondSnapshotCase> {
 protected:
  unsigned long FileIdentity() const {
    return harness::FileIdentity(home.DevicePath(kCounterFile));
  }
};

TEST_P(SecondSnapshot, IsWrittenOnlyWhenItsValuesDiffer) {
  const SecondSnapshotCase& row = GetParam();
  StartSession(0x100u, 5 * 1024 + 10, 2 * 1024, 5 * 1024 + 10, 2 * 1024);
  TrafficState& traffic = appState.traffic;
  ASSERT_TRUE(SaveCounterSnapshot());
  const unsigned long first = FileIdentity();
  ASSERT_NE(first, 0u);

  row.change(traffic);
  EXPECT_TRUE(SaveCounterSnapshot());
  EXPECT_EQ(FileIdentity() != first, row.written);
  EXPECT_EQ(Content(), row.content);
  EXPECT_FALSE(TemporaryLeft());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SecondSnapshot,
    testing::Values(SecondSnapshotCase{"nothing", [](TrafficState&) {}, false,
                                       "17 5 455 63 985 122 8627 256 5120 2048"},
                    SecondSnapshotCase{"bytes within the kilobyte",
                                       [](TrafficState& traffic) {
                                         traffic.unfoldedReceived += 500;
                                         traffic.sessionReceived += 500;
                                       },
                                       false, "17 5 455 63 985 122 8627 256 5120 2048"},
                    SecondSnapshotCase{"a kilobyte more",
                                       [](TrafficState& traffic) {
                                         traffic.unfoldedReceived += 1024;
                                         traffic.sessionReceived += 1024;
                                       },
                                       true, "18 5 456 63 986 122 8627 256 6144 2048"},
                    SecondSnapshotCase{"a new day",
                                       [](TrafficState& traffic) {
                                         traffic.dayIn = traffic.dayOut = 0;
                                         traffic.dayStamp = 8628;
                                       },
                                       true, "5 2 455 63 985 122 8628 256 5120 2048"},
                    SecondSnapshotCase{"the session folded and ended",
                                       [](TrafficState& traffic) {
                                         traffic.online = false;
                                         traffic.unfoldedReceived = traffic.unfoldedSent = 0;
                                         traffic.sessionReceived = traffic.sessionSent = 0;
                                         traffic.dayIn += 5, traffic.monthIn += 5,
                                             traffic.totalIn += 5;
                                         traffic.dayOut += 2, traffic.monthOut += 2,
                                             traffic.totalOut += 2;
                                       },
                                       true, "17 5 455 63 985 122 8627"}),
    tests::RowName{});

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
    {"a session's link after the seventh", "1 2 3 4 5 6 7 -1 5120 2048", {1, 2, 3, 4, 5, 6, 7}},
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

struct HeldLinksCase {
  const char* name;
  const char* content;
  std::vector<HeldLink> expected;
};

const HeldLinksCase kHeldLinksCases[] = {
    {"three values",
     "1 2 3 4 5 6 7 -1698898192 91024 -1073738752",
     {{static_cast<HRASCONN>(0x9ABCDEF0u), 0xC0000C00u, 91024}}},
    {"seven values", "1 2 3 4 5 6 7", {}},
    {"eight values", "1 2 3 4 5 6 7 256", {}},
    {"nine values", "1 2 3 4 5 6 7 256 5120", {}},
    {"text in place of the third", "1 2 3 4 5 6 7 256 5120 x", {}},
    {"two links and part of a third",
     "1 2 3 4 5 6 7 256 10 20 512 30 40 768 50",
     {{static_cast<HRASCONN>(0x100u), 20, 10}, {static_cast<HRASCONN>(0x200u), 40, 30}}},
    {"a link of handle 0 among them",
     "1 2 3 4 5 6 7 0 10 20 512 30 40",
     {{static_cast<HRASCONN>(0x200u), 40, 30}}},
    {"more links than are kept",
     "1 2 3 4 5 6 7 1 0 0 2 0 0 3 0 0 4 0 0 5 0 0 6 0 0 7 0 0 8 0 0 9 0 0",
     {{static_cast<HRASCONN>(1u), 0, 0},
      {static_cast<HRASCONN>(2u), 0, 0},
      {static_cast<HRASCONN>(3u), 0, 0},
      {static_cast<HRASCONN>(4u), 0, 0},
      {static_cast<HRASCONN>(5u), 0, 0},
      {static_cast<HRASCONN>(6u), 0, 0},
      {static_cast<HRASCONN>(7u), 0, 0},
      {static_cast<HRASCONN>(8u), 0, 0}}},
};

TEST_F(CounterFile, HeldLinksLoadOnlyWithAllThreeValues) {
  for (const HeldLinksCase& item : kHeldLinksCases) {
    SCOPED_TRACE(item.name);
    ResetAppState();
    WriteFile(home.DevicePath(kCounterFile), item.content);
    LoadCounters();
    std::vector<HeldLink> loaded;
    for (const HeldLink& held : appState.traffic.heldLinks) {
      if (held.link != HRASCONN{}) loaded.push_back(held);
    }
    ASSERT_EQ(loaded.size(), item.expected.size());
    for (std::size_t index = 0; index < loaded.size(); ++index) {
      EXPECT_EQ(loaded[index].link, item.expected[index].link);
      EXPECT_EQ(loaded[index].sent, item.expected[index].sent);
      EXPECT_EQ(loaded[index].received, item.expected[index].received);
    }
    EXPECT_EQ(Accumulators(), (std::array<INT, kCounterFileValues>{1, 2, 3, 4, 5, 6, 7}));
  }
}

TEST_F(CounterFile, OddFileIsWrittenBackWithSingleSpaces) {
  WriteFile(home.DevicePath(kCounterFile), "1\n2   3\r\n4 5\t6 7 8");
  LoadCounters();
  EXPECT_TRUE(SaveCounterSnapshot());
  EXPECT_EQ(Content(), "1 2 3 4 5 6 7");
}

TEST_F(CounterFile, MissingFileFailsAndChangesNothing) {
  SetAccumulators(100, 101, 102, 103, 104, 105, 106);
  TrafficState& traffic = appState.traffic;
  INT* const destinations[kCounterFileValues] = {
      &traffic.dayIn,   &traffic.dayOut,   &traffic.monthIn,  &traffic.monthOut,
      &traffic.totalIn, &traffic.totalOut, &traffic.dayStamp,
  };
  EXPECT_EQ(ReadCounterFile(kCounterFilePath, destinations, kCounterFileValues), -1);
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

TEST_F(CounterFile, ReadOnlyFolderFailsAndKeepsThePreviousFile) {
  WriteFile(home.DevicePath(kCounterFile), kPrevious);
  const std::string folder = home.DevicePath("Windows");
  ASSERT_EQ(chmod(folder.c_str(), 0500), 0);
  FileOverridesDropped overridesDropped;
  if (CanCreateIn(folder)) GTEST_SKIP() << "this user writes into read-only folders";
  ExpectSnapshotFailsWith(EACCES);
}

// A full file system on a folder while it lives: a tmpfs of one page in a
// mount namespace of this process alone, its page taken by a filler (or by
// what is there to keep). Files open there, and their bytes are refused with
// ENOSPC when they are flushed. Mounting needs root.
class FullFileSystem {
 public:
  explicit FullFileSystem(const std::string& folder, const std::string& kept = "")
      : folder_(folder) {
    fs::create_directories(folder);
    mounted_ = unshare(CLONE_NEWNS) == 0 &&
               mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
               mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=4k,mode=0700") == 0;
    if (!mounted_) return;
    if (!kept.empty()) WriteFile(folder + "/info.tm", kept);
    const std::string filler = folder + "/filler";
    std::FILE* file = std::fopen(filler.c_str(), "w");
    for (int page = 0; file && page < 4 && std::fputs(std::string(4096, 'x').c_str(), file) >= 0;)
      ++page;
    if (file) std::fclose(file);
    if (!kept.empty()) fs::remove(filler);
  }
  ~FullFileSystem() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
  }
  FullFileSystem(const FullFileSystem&) = delete;
  FullFileSystem& operator=(const FullFileSystem&) = delete;

  bool mounted() const { return mounted_; }
  // Makes room: the filler goes.
  void Free() const { fs::remove(folder_ + "/filler"); }

 private:
  std::string folder_;
  bool mounted_ = false;
};

TEST_F(CounterFile, FullFileSystemFailsAndKeepsThePreviousFile) {
  FullFileSystem full(home.DevicePath("Windows"), kPrevious);
  if (!full.mounted()) GTEST_SKIP() << "a full file system needs root to mount it";
  ExpectSnapshotFailsWith(ENOSPC);
}

// A link planted where the new file is written: the file it points at is
// neither written nor moved into the counter file's place.
TEST_F(CounterFile, APlantedLinkIsNotFollowed) {
  const std::string elsewhere = home.home() + "/elsewhere";
  WriteFile(elsewhere, "someone else's file");
  WriteFile(home.DevicePath(kCounterFile), kPrevious);
  fs::create_symlink(elsewhere, home.DevicePath(kCounterFile + ".new"));

  SetAccumulators(7, 7, 7, 7, 7, 7, 9081);
  EXPECT_TRUE(SaveCounterSnapshot());
  EXPECT_EQ(ReadFile(elsewhere), "someone else's file");
  EXPECT_FALSE(fs::is_symlink(home.DevicePath(kCounterFile)));
  EXPECT_EQ(Content(), "7 7 7 7 7 7 9081");
  EXPECT_EQ(fs::status(home.DevicePath(kCounterFile)).permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_FALSE(TemporaryLeft());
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
