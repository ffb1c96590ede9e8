// The counter file: its exact text, how any text reads back, and that a
// link planted in its place is not followed. Writes that fail are in
// tests/linux/counter_file_failures.cpp.
#include "traffic/counter_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/app_state.h"
#include "tests/support/case_names.h"
#include "tests/support/counter_file_test.h"
#include "tests/support/program_harness.h"
#include "traffic/day_stamp.h"

namespace {

namespace fs = std::filesystem;

using harness::ReadFile;
using harness::SetAccumulators;
using harness::WriteFile;

const std::string kCounterFile = "Windows/info.tm";
// What the counter file held before the write.
const char kPrevious[] = "1 2 3 4 5 6 8627";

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

using CounterFile = harness::CounterFileTest;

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

// A link planted in the counter file's place is replaced, never followed:
// the file it points at keeps what it held. A file planted beside it under
// the name of a temporary file ("info.tm.new") is none of the writer's
// business and is left as it is.
TEST_F(CounterFile, APlantedLinkIsNotFollowedAndAFileBesideItIsLeftAlone) {
  const std::string elsewhere = home.home() + "/elsewhere";
  WriteFile(elsewhere, "someone else's file");
  WriteFile(home.DevicePath(kCounterFile + ".new"), "planted");
  fs::create_directories(home.DevicePath("Windows"));
  fs::create_symlink(elsewhere, home.DevicePath(kCounterFile));

  SetAccumulators(7, 7, 7, 7, 7, 7, 9081);
  EXPECT_TRUE(SaveCounterSnapshot());
  EXPECT_EQ(ReadFile(elsewhere), "someone else's file");
  EXPECT_FALSE(fs::is_symlink(home.DevicePath(kCounterFile)));
  EXPECT_EQ(Content(), "7 7 7 7 7 7 9081");
  EXPECT_EQ(fs::status(home.DevicePath(kCounterFile)).permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ReadFile(home.DevicePath(kCounterFile + ".new")), "planted");
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(home.DevicePath("Windows"))) {
    names.push_back(entry.path().filename());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"info.tm", "info.tm.new"})) << "no temporary left";
}

// A reader that races the writer finds the old file or the new one, whole,
// and never finds none.
TEST_F(CounterFile, AReaderRacingTheWriterSeesAWholeFile) {
  const std::string older = "1 2 3 4 5 6 8627";
  const std::string newer = "111111 222222 333333 444444 555555 666666 9081";
  const INT olderValues[] = {1, 2, 3, 4, 5, 6, 8627};
  const INT newerValues[] = {111111, 222222, 333333, 444444, 555555, 666666, 9081};
  ASSERT_TRUE(WriteCounterFile(kCounterFilePath, olderValues, kCounterFileValues));
  std::atomic<bool> writing = true;
  std::vector<std::string> torn;
  int reads = 0;
  std::thread reader([&] {
    while (writing) {
      const std::string content = Content();
      ++reads;
      if (content != older && content != newer && torn.size() < 5) torn.push_back(content);
    }
  });
  for (int write = 0; write < 200; ++write) {
    WriteCounterFile(kCounterFilePath, write % 2 == 0 ? newerValues : olderValues,
                     kCounterFileValues);
  }
  writing = false;
  reader.join();
  EXPECT_EQ(torn, std::vector<std::string>{});
  EXPECT_GT(reads, 0);
}

}  // namespace
