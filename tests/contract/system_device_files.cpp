// The device's files on the host: where device paths lie, the wide stream
// functions over them, and moving and deleting files as the program does it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "host/system/regular_files.h"
#include "platform/files.h"
#include "tests/support/program_harness.h"
#include "tests/support/temporary_data_home.h"

namespace {

namespace fs = std::filesystem;

using harness::ReadFile;
using harness::TemporaryDataHome;
using harness::WriteFile;

// Works through the wide stream and file calls, then looks at the results from the host's side
// with std::filesystem, stat and plain reads. Each test has a TemporaryDataHome, under whose
// data/wenlox/device folder the device's paths lie; DevicePath gives the host's name for one. The
// link tests put a symbolic or hard link where the device will write and check that the file at
// its other end keeps its bytes. When a file is looked at matters: an ordinary one takes its name
// at fclose, while wenlox.log is there from the moment it is opened.
void WriteDeviceFile(LPCWSTR path, LPCWSTR text) {
  FileStream* file = _wfopen(path, u"w");
  ASSERT_NE(file, nullptr);
  fwprintf(file, u"%s", text);
  fclose(file);
}

// The mask drops the file type and keeps the permission bits with setuid, setgid and sticky. The
// status starts as zeros, so a missing file gives 0, which matches none of the modes expected
// here. stat follows links, so a test that cares about a link asks is_symlink as well.
unsigned PermissionsOf(const std::string& path) {
  struct stat status {};
  stat(path.c_str(), &status);
  return status.st_mode & 07777;
}

TEST(DeviceFiles, DevicePathsLieUnderTheDataHome) {
  TemporaryDataHome home;
  WriteDeviceFile(u"\\Windows\\info.tm", u"1 2 3");
  // A name without a leading backslash lies at the device's root.
  WriteDeviceFile(u"wenlox.log", u"log");
  EXPECT_EQ(ReadFile(home.DevicePath("Windows/info.tm")), "1 2 3");
  EXPECT_EQ(ReadFile(home.DevicePath("wenlox.log")), "log");
  // Writing makes the missing folders itself, and each one on the way down is open to its user
  // alone.
  for (const char* folder :
       {"/data", "/data/wenlox", "/data/wenlox/device", "/data/wenlox/device/Windows"}) {
    EXPECT_EQ(PermissionsOf(home.home() + folder), 0700u) << folder;
  }
}

TEST(DeviceFiles, WithoutDataHomeTheDeviceLiesInHome) {
  TemporaryDataHome home;
  // Comes after `home` is made, so that the fallback to .local/share is taken within the temporary
  // home.
  unsetenv("XDG_DATA_HOME");
  WriteDeviceFile(u"\\Windows\\info.tm", u"7");
  EXPECT_EQ(ReadFile(home.home() + "/.local/share/wenlox/device/Windows/info.tm"), "7");
}

TEST(DeviceFiles, PathsThatLeaveTheDeviceAreRefused) {
  TemporaryDataHome home;
  // The second path goes down one folder and up two, so counting where it ends matters, not just
  // how it starts. The last two name no file at all.
  for (LPCWSTR path :
       {u"..\\outside.txt", u"\\Windows\\..\\..\\outside.txt", u"\\..\\x", u"", u"\\"}) {
    EXPECT_EQ(_wfopen(path, u"w"), nullptr);
  }
  // These are the spots on the host where such paths would land: one step up from
  // data/wenlox/device is data/wenlox.
  EXPECT_FALSE(fs::exists(home.home() + "/data/wenlox/outside.txt"));
  EXPECT_FALSE(fs::exists(home.home() + "/data/outside.txt"));
  EXPECT_FALSE(fs::exists(home.home() + "/data/wenlox/x"));
}

TEST(DeviceFiles, ReadingAMissingFileFailsAndMakesNothing) {
  TemporaryDataHome home;
  EXPECT_EQ(_wfopen(u"\\Windows\\info.tm", u"r"), nullptr);
  // Opening for reading must not make folders either, so not even the topmost one exists.
  EXPECT_FALSE(fs::exists(home.home() + "/data"));
}

TEST(DeviceFiles, WideWritingGivesUtf8BytesAndAnswersUnits) {
  TemporaryDataHome home;
  FileStream* file = _wfopen(u"note.txt", u"w");
  ASSERT_NE(file, nullptr);
  // The answer counts UTF-16 units: three for -12, one for the space and four for the word, 8 in
  // all. The file itself is longer, since each Cyrillic letter takes two bytes in UTF-8.
  EXPECT_EQ(fwprintf(file, u"%d %s", -12, u"День"), 8);
  fclose(file);
  EXPECT_EQ(ReadFile(home.DevicePath("note.txt")), "-12 День");
}

// `answer` is the number of values converted, 0 when the text does not fit, or EOF when the input
// ends before the first conversion. Decimals beyond the range of INT wrap by 4294967296:
// 4294967291 becomes -5 and 2147483648 becomes the lowest INT, which is written as -2147483647 - 1
// because its digits alone do not fit an int.
struct ScanCase {
  const char* content;
  const char16_t* format;
  int answer;
  INT first;
  INT second;
};

// Destinations start at 99 so that an untouched one shows.
const ScanCase kScanCases[] = {
    {"12 3", u"%d %d", 2, 12, 3},
    {"  -5\n\n7 ", u"%d%d", 2, -5, 7},
    {"4294967291 2147483648", u"%d %d", 2, -5, -2147483647 - 1},
    {"8 x 9", u"%d %d", 1, 8, 99},
    {"x", u"%d", 0, 99, 99},
    {"-x", u"%d", 0, 99, 99},
    {"", u"%d", EOF, 99, 99},
    {"   \n", u"%d", EOF, 99, 99},
    {"5", u"%d %d", 1, 5, 99},
    {"a=1,2", u"a=%d,%d", 2, 1, 2},
    {"b=1", u"a=%d", 0, 99, 99},
};

TEST(DeviceFiles, WideReadingConvertsDecimals) {
  TemporaryDataHome home;
  for (const ScanCase& item : kScanCases) {
    SCOPED_TRACE(item.content);
    WriteFile(home.DevicePath("scan.txt"), item.content);
    FileStream* file = _wfopen(u"scan.txt", u"r");
    ASSERT_NE(file, nullptr);
    INT first = 99;
    INT second = 99;
    // Both destinations are passed even where the format has one %d; the spare one is left alone
    // and must still hold 99.
    EXPECT_EQ(fwscanf(file, item.format, &first, &second), item.answer);
    EXPECT_EQ(first, item.first);
    EXPECT_EQ(second, item.second);
    fclose(file);
  }
}

// A value that cannot be read stays in the stream: the next read fails too.
TEST(DeviceFiles, ReadingStopsAdvancingAtText) {
  TemporaryDataHome home;
  WriteFile(home.DevicePath("scan.txt"), "1 abc 2");
  FileStream* file = _wfopen(u"scan.txt", u"r");
  ASSERT_NE(file, nullptr);
  INT value = 0;
  EXPECT_EQ(fwscanf(file, u"%d", &value), 1);
  // The read stops at "abc" and leaves it there, so the 2 behind it is never reached and `value`
  // keeps the 1 from the first read.
  EXPECT_EQ(fwscanf(file, u"%d", &value), 0);
  EXPECT_EQ(fwscanf(file, u"%d", &value), 0);
  EXPECT_EQ(value, 1);
  fclose(file);
}

TEST(DeviceFiles, MoveReplacesAnExistingFileOnlyWhenAsked) {
  TemporaryDataHome home;
  WriteDeviceFile(u"\\Windows\\old", u"old");
  WriteDeviceFile(u"\\Windows\\new", u"new");

  // Cleared first, so that the code read below must come from this call and not from an earlier
  // one.
  SetLastError(ERROR_SUCCESS);
  EXPECT_FALSE(MoveFileExW(u"\\Windows\\new", u"\\Windows\\old", 0));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(ReadFile(home.DevicePath("Windows/old")), "old");

  EXPECT_TRUE(MoveFileExW(u"\\Windows\\new", u"\\Windows\\old", MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(ReadFile(home.DevicePath("Windows/old")), "new");
  EXPECT_FALSE(fs::exists(home.DevicePath("Windows/new")));

  // The target name is free, so no flag is needed, and the move crosses from one folder to
  // another.
  EXPECT_TRUE(MoveFileExW(u"\\Windows\\old", u"moved", 0));
  EXPECT_EQ(ReadFile(home.DevicePath("moved")), "new");
}

TEST(DeviceFiles, MoveAndDeleteFailAsTheDeviceDoes) {
  TemporaryDataHome home;
  WriteDeviceFile(u"kept", u"kept");
  // The call is held as a function so that it runs inside the loop, after the last error has been
  // cleared.
  struct Case {
    const char* name;
    std::function<BOOL()> call;
    DWORD error;
  };
  // The moves all carry the replace flag, so an existing target cannot be why they fail. A missing
  // file and a missing folder have different codes, and a path that leaves the device is refused
  // by its name.
  const Case cases[] = {
      {"move a missing file",
       [] { return MoveFileExW(u"missing", u"kept", MOVEFILE_REPLACE_EXISTING); },
       ERROR_FILE_NOT_FOUND},
      {"move out of the device",
       [] { return MoveFileExW(u"kept", u"..\\kept", MOVEFILE_REPLACE_EXISTING); },
       ERROR_INVALID_NAME},
      {"move into a missing folder",
       [] { return MoveFileExW(u"kept", u"\\nowhere\\kept", MOVEFILE_REPLACE_EXISTING); },
       ERROR_PATH_NOT_FOUND},
      {"delete a missing file", [] { return DeleteFileW(u"missing"); }, ERROR_FILE_NOT_FOUND},
      {"delete out of the device", [] { return DeleteFileW(u"..\\..\\kept"); }, ERROR_INVALID_NAME},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.name);
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(item.call());
    EXPECT_EQ(GetLastError(), item.error);
  }
  // The file was the source or the target of every move above and must have come through them
  // unchanged.
  EXPECT_EQ(ReadFile(home.DevicePath("kept")), "kept");
  EXPECT_TRUE(DeleteFileW(u"kept"));
  EXPECT_FALSE(fs::exists(home.DevicePath("kept")));
}

// A file outside the device that a planted link points at.
const char kElsewhere[] = "someone else's file";
// Lies outside the device's folder but still inside the temporary home, and returns its path on
// the host.
std::string FileElsewhere(const TemporaryDataHome& home) {
  std::string elsewhere = home.home() + "/elsewhere";
  WriteFile(elsewhere, kElsewhere);
  return elsewhere;
}

// A link to `target` planted in place of the device's file `name`
// (`hostName` on the host), in the folders that writing it makes.
void PlantLink(const TemporaryDataHome& home, LPCWSTR name, const std::string& hostName,
               const std::string& target) {
  WriteDeviceFile(name, u"old");
  // A symbolic link cannot be created at a name that is taken, so the file just written has to go
  // first.
  fs::remove(home.DevicePath(hostName));
  fs::create_symlink(target, home.DevicePath(hostName));
}

TEST(DeviceFiles, WritingReplacesAPlantedLinkAndNeverFollowsIt) {
  TemporaryDataHome home;
  const std::string elsewhere = FileElsewhere(home);
  PlantLink(home, u"note.txt", "note.txt", elsewhere);

  FileStream* file = _wfopen(u"note.txt", u"w");
  ASSERT_NE(file, nullptr);
  fwprintf(file, u"%s", u"new");
  // Flushing sends the text out of the stream's buffer, so the old content seen next is not merely
  // due to buffering: the new bytes are not at that name yet.
  fflush(file);
  EXPECT_EQ(ReadFile(home.DevicePath("note.txt")), kElsewhere)
      << "until the stream is closed, readers see what was there";
  EXPECT_EQ(fclose(file), 0);

  EXPECT_EQ(ReadFile(elsewhere), kElsewhere);
  // Closing replaced the link itself, so the name now holds a regular file.
  EXPECT_FALSE(fs::is_symlink(home.DevicePath("note.txt")));
  EXPECT_EQ(ReadFile(home.DevicePath("note.txt")), "new");
  EXPECT_EQ(PermissionsOf(home.DevicePath("note.txt")), 0600u);
}

// A log is read while the program runs: it is at its name from the start,
// and a link planted there is replaced, not followed, all the same.
TEST(DeviceFiles, ALogIsAtItsNameWhileItIsWrittenAndReplacesAPlantedLink) {
  TemporaryDataHome home;
  const std::string elsewhere = FileElsewhere(home);
  PlantLink(home, u"wenlox.log", "wenlox.log", elsewhere);

  FileStream* file = _wfopen(u"wenlox.log", u"w");
  ASSERT_NE(file, nullptr);
  // Unlike an ordinary file, the log has taken the link's place at opening, before anything is
  // written.
  EXPECT_FALSE(fs::is_symlink(home.DevicePath("wenlox.log")));
  EXPECT_EQ(ReadFile(home.DevicePath("wenlox.log")), "");
  fwprintf(file, u"%s", u"started\n");
  // Without the flush the line could still sit in the stream's buffer, and a reader would not see
  // it.
  fflush(file);
  EXPECT_EQ(ReadFile(home.DevicePath("wenlox.log")), "started\n");
  fwprintf(file, u"%s", u"ended\n");
  EXPECT_EQ(fclose(file), 0);

  EXPECT_EQ(ReadFile(home.DevicePath("wenlox.log")), "started\nended\n");
  EXPECT_EQ(ReadFile(elsewhere), kElsewhere);
  EXPECT_EQ(PermissionsOf(home.DevicePath("wenlox.log")), 0600u);
}

struct OldLogCase {
  const char* name;
  bool linkedElsewhere;  // a second name for the file, outside the device
  fs::perms permissions;
};

// A log starts empty and private whatever was at its name, and what that
// was linked to keeps its bytes.
TEST(DeviceFiles, ALogStartsEmptyAndPrivateAndLeavesWhatItWasLinkedToAlone) {
  const OldLogCase cases[] = {
      {"the last start's log", false, fs::perms::owner_read | fs::perms::owner_write},
      {"a file linked elsewhere", true, fs::perms::owner_read | fs::perms::owner_write},
      {"a log others may read", false,
       fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
           fs::perms::others_read},
  };
  for (const OldLogCase& row : cases) {
    SCOPED_TRACE(row.name);
    // A new home for each row: the old log and the name "elsewhere" must not carry over, as a hard
    // link cannot be made over an existing file.
    TemporaryDataHome home;
    WriteDeviceFile(u"wenlox.log", u"old lines\n");
    const std::string log = home.DevicePath("wenlox.log");
    const std::string elsewhere = home.home() + "/elsewhere";
    // Both names now stand for one file. Emptying the log in place would empty the other name too,
    // so the log has to start as a new file.
    if (row.linkedElsewhere) fs::create_hard_link(log, elsewhere);
    // Set before the log is opened, so the 0600 expected at the end cannot come from the old file
    // in the row that others may read.
    fs::permissions(log, row.permissions);

    FileStream* file = _wfopen(u"wenlox.log", u"w");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(ReadFile(log), "");
    fwprintf(file, u"%s", u"started\n");
    EXPECT_EQ(fclose(file), 0);

    EXPECT_EQ(ReadFile(log), "started\n");
    EXPECT_EQ(PermissionsOf(log), 0600u);
    if (row.linkedElsewhere) {
      EXPECT_EQ(ReadFile(elsewhere), "old lines\n");
    }
  }
}

TEST(DeviceFiles, OnlyRegularFilesAreReadOrReplaced) {
  TemporaryDataHome home;
  WriteDeviceFile(u"kept", u"kept");
  // A plain open of a FIFO waits for its other end, so a refusal has to come without waiting or
  // the test would hang here.
  ASSERT_EQ(mkfifo(home.DevicePath("fifo").c_str(), 0600), 0);
  fs::create_directory(home.DevicePath("folder"));
  struct Case {
    const char* name;
    LPCWSTR path;
    LPCWSTR mode;
  };
  // The last two rows name a regular file: there it is the mode that is refused, as neither
  // appending nor reading and writing at once is offered.
  const Case cases[] = {
      {"reading a FIFO", u"fifo", u"r"},     {"writing over a FIFO", u"fifo", u"w"},
      {"reading a folder", u"folder", u"r"}, {"writing over a folder", u"folder", u"w"},
      {"appending", u"kept", u"a"},          {"reading and writing", u"kept", u"r+"},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.name);
    // A successful call need not reset errno, so it is cleared to show that the refusal itself set
    // it.
    errno = 0;
    EXPECT_EQ(_wfopen(item.path, item.mode), nullptr);
    EXPECT_NE(errno, 0);
  }
  EXPECT_TRUE(fs::is_fifo(home.DevicePath("fifo")));
  EXPECT_EQ(ReadFile(home.DevicePath("kept")), "kept");
  SetLastError(ERROR_SUCCESS);
  // The replace flag covers regular files only; a FIFO at the target stays where it is.
  EXPECT_FALSE(MoveFileExW(u"kept", u"fifo", MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_TRUE(fs::is_fifo(home.DevicePath("fifo")));
}

TEST(DeviceFiles, ALinkIsNotMoved) {
  TemporaryDataHome home;
  const std::string elsewhere = FileElsewhere(home);
  WriteDeviceFile(u"kept", u"kept");
  // The link leads to an existing regular file, so the move is refused because the source is a
  // link and not because nothing is there.
  fs::create_symlink(elsewhere, home.DevicePath("link"));
  SetLastError(ERROR_SUCCESS);
  EXPECT_FALSE(MoveFileExW(u"link", u"kept", MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(ReadFile(home.DevicePath("kept")), "kept");
}

// A writer killed before it could rename leaves its temporary file; the
// next write of the same file removes it, but not one of a running writer.
TEST(DeviceFiles, TemporaryFilesOfEndedWritersAreRemoved) {
  TemporaryDataHome home;
  // Yields the process number of a writer that has ended. The child leaves by _exit, which skips
  // the exit handlers and buffers copied from the test, and waitpid collects it so that it does
  // not linger as a process.
  const pid_t ended = fork();
  if (ended == 0) _exit(0);
  waitpid(ended, nullptr, 0);
  const std::string stale =
      home.DevicePath(".note.txt." + std::to_string(ended) + ".0123456789abcdef");
  // The parent of the test process serves as a running writer that is not the test itself. The
  // names differ only in the process number, so that alone decides which file goes.
  const std::string running =
      home.DevicePath(".note.txt." + std::to_string(getppid()) + ".0123456789abcdef");
  WriteFile(stale, "stale");
  WriteFile(running, "running");
  WriteDeviceFile(u"note.txt", u"new");
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(running));
  EXPECT_EQ(ReadFile(home.DevicePath("note.txt")), "new");
}

// The log above all: a stream that has written the largest size starts its
// file again, and what it held before is kept as "<name>.1".
TEST(DeviceFiles, AStreamStartsAgainWhenItReachesTheLargestSize) {
  TemporaryDataHome home;
  const std::string elsewhere = FileElsewhere(home);
  // The name for the older part is planted with a link too, since it is written when the stream
  // starts again.
  PlantLink(home, u"big.log.1", "big.log.1", elsewhere);
  FileStream* file = _wfopen(u"big.log", u"w");
  ASSERT_NE(file, nullptr);
  // With its line break each line makes 100 bytes, as these letters take one byte each.
  const std::u16string line(99, u'x');
  // Comes to more than twice the largest size: a limit of 1000 would give 30 lines, or 3000 bytes.
  // Two files within the limit cannot hold that much, so the older part must itself have been
  // replaced along the way.
  const long lines = 2 * host::files::kLargestStreamBytes / 100 + 10;
  for (long written = 0; written < lines; ++written) fwprintf(file, u"%s\n", line.c_str());
  EXPECT_EQ(fclose(file), 0);
  const auto newest = fs::file_size(home.DevicePath("big.log"));
  const auto older = fs::file_size(home.DevicePath("big.log.1"));
  EXPECT_LE(older, static_cast<std::uintmax_t>(host::files::kLargestStreamBytes));
  EXPECT_LE(newest, static_cast<std::uintmax_t>(host::files::kLargestStreamBytes));
  // The older part is more than half full, which shows that the stream starts again near the limit
  // and not long before it.
  EXPECT_GT(older, static_cast<std::uintmax_t>(host::files::kLargestStreamBytes) / 2);
  EXPECT_GT(newest, 0u);
  EXPECT_FALSE(fs::is_symlink(home.DevicePath("big.log.1")));
  EXPECT_EQ(ReadFile(elsewhere), kElsewhere);
}

}  // namespace
