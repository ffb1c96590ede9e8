// What `wenlox` cannot do with its files it says on standard error, once,
// with the path and the reason: without a folder for the device's files,
// and so without their lock, it does not start; without a registry file it
// can read, it starts with its defaults.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>

#include "tests/support/case_names.h"
#include "tests/support/program_harness.h"
#include "tests/support/wenlox_process.h"

namespace {

using harness::Occurrences;
using harness::WenloxProcess;
using std::chrono::seconds;

// A way to spoil the data home, together with the message it must lead to.
struct Unusable {
  const char* name;
  // Makes the data home unusable; answers XDG_DATA_HOME and what is said.
  std::function<std::pair<std::string, std::string>(const std::string& home)> make;

  // GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it, the
  // report would show the bytes of the object.
  friend void PrintTo(const Unusable& row, std::ostream* out) { *out << row.name; }
};

const Unusable kUnusableDataHomes[] = {
    {"a file in its place",
     [](const std::string& home) {
       // An ordinary file stands where the folder wenlox should be, so a folder below it cannot be
       // made: "Not a directory".
       harness::WriteFile(home + "/data/wenlox", "");
       return std::pair{home + "/data",
                        "cannot make " + home + "/data/wenlox/device: Not a directory"};
     }},
    {"a folder that cannot be made",
     [](const std::string&) {
       // Folders cannot be made in /proc, not even by root, so this row does not hang on the user
       // running it. The pair's type is spelled out because two literals would deduce a pair of
       // const char*.
       return std::pair<std::string, std::string>{
           "/proc/wenlox-data",
           "cannot make /proc/wenlox-data/wenlox/device: No such file or directory"};
     }},
};

class UnusableDataHome : public testing::TestWithParam<Unusable> {};

TEST_P(UnusableDataHome, IsSaidOnceAndTheProgramDoesNotStart) {
  WenloxProcess wenlox;
  // The process object comes before the row's work, since it supplies the home that the path and
  // the message are built from.
  const auto [dataHome, said] = GetParam().make(wenlox.home());
  wenlox.Start(WENLOX_BINARY, {{"XDG_DATA_HOME", dataHome}});
  EXPECT_EQ(wenlox.WaitForExit(seconds(10)), 1);
  // The whole output is compared, which proves both that the reason is given once and that nothing
  // else is said.
  EXPECT_EQ(wenlox.ErrorOutput(), "wenlox: " + said +
                                      "; Wenlox does not start: without the lock on its files, a "
                                      "second copy could write them too\n");
}

INSTANTIATE_TEST_SUITE_P(Rows, UnusableDataHome, testing::ValuesIn(kUnusableDataHomes),
                         tests::RowName{});

// The message is a function of the path, because the home is not known until the test has its
// process.
struct BadRegistry {
  const char* name;
  std::function<void(const std::string& path)> make;
  std::function<std::string(const std::string& path)> said;
  const char* keptAs;  // where the file is after the start: at its path, or beside it

  friend void PrintTo(const BadRegistry& row, std::ostream* out) { *out << row.name; }
};

// The rows differ in how far the reading gets. A file with some lines understood stays in place,
// and one with none goes to ".bad". The file of 1024 * 1024 + 1 bytes is the smallest above the
// limit of 1048576, and the folder fails on being read.
const BadRegistry kBadRegistries[] = {
    {"a key with lines that are not understood",
     [](const std::string& path) {
       harness::WriteFile(
           path, "REGEDIT4\n[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\nsettings: none\nof these\n");
     },
     [](const std::string& path) {
       return path +
              ": lines 3 and 1 more left out (not understood, or a value larger than "
              "4096 bytes)";
     },
     ""},
    {"text that is not a registry",
     [](const std::string& path) { harness::WriteFile(path, "settings: none\nof these\n"); },
     [](const std::string& path) {
       return path + ": no line of it is understood; it is moved to " + path +
              ".bad, and Wenlox starts with its default settings";
     },
     ".bad"},
    {"a file over a megabyte",
     [](const std::string& path) { harness::WriteFile(path, std::string(1024 * 1024 + 1, ';')); },
     [](const std::string& path) { return path + " is larger than 1048576 bytes: it is not read"; },
     ""},
    {"a folder", [](const std::string& path) { std::filesystem::create_directories(path); },
     [](const std::string& path) { return "cannot read " + path + ": Is a directory"; }, ""},
};

class BadRegistryFile : public testing::TestWithParam<BadRegistry> {};

// The program starts with its defaults, standard error says why once, and
// the file is left as it was, where it was or beside it.
TEST_P(BadRegistryFile, IsSaidOnceAndTheProgramStartsWithItsDefaults) {
  WenloxProcess wenlox;
  const std::string path = wenlox.home() + "/.config/wenlox/registry.reg";
  // Only the parent folders are made here; what stands at the path itself is up to the row, which
  // may make it a folder.
  std::filesystem::create_directories(wenlox.home() + "/.config/wenlox");
  GetParam().make(path);
  // Read before the start, because the program may move the file. For the folder row this stays
  // empty, and the comparison at the end is passed over.
  const std::string before =
      std::filesystem::is_regular_file(path) ? harness::ReadFile(path) : std::string();
  wenlox.Start(WENLOX_BINARY, {});
  // Waiting for this before the signal keeps SIGTERM from cutting the start short. If it never
  // comes, the test stops here and shows what the program said.
  ASSERT_TRUE(wenlox.WaitUntilPublished(seconds(10))) << wenlox.ErrorOutput();
  wenlox.Signal(SIGTERM);
  EXPECT_EQ(wenlox.WaitForExit(seconds(10)), 0);
  // Counted after the exit, when no more output can follow. Other lines are allowed on standard
  // error, but this one must appear exactly once.
  EXPECT_EQ(Occurrences(wenlox.ErrorOutput(), "wenlox: " + GetParam().said(path) + "\n"), 1)
      << wenlox.ErrorOutput();
  // The log's last start-up line shows that the bad file did not break off the start.
  EXPECT_NE(harness::ReadFile(wenlox.DevicePath("wenlox.log")).find(" - Init ended\n"),
            std::string::npos);
  if (!before.empty()) {
    EXPECT_EQ(harness::ReadFile(path + GetParam().keptAs), before);
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, BadRegistryFile, testing::ValuesIn(kBadRegistries),
                         tests::RowName{});

struct SharedFolder {
  const char* name;
  const char* folder;  // under the home
  std::function<void(const std::string& folder)> share;
  const char* why;
  // Giving a folder to another user takes root's rights, so such a row is skipped for other users.
  bool needsRoot;

  friend void PrintTo(const SharedFolder& row, std::ostream* out) { *out << row.name; }
};

// Each row spoils the folder in one way: the first sets all permissions, the second changes the
// owner, and the third adds group writing to what the owner has, 0700 becoming 0720.
const SharedFolder kSharedFolders[] = {
    {"a data folder that anyone may write", ".local/share/wenlox",
     [](const std::string& folder) {
       std::filesystem::permissions(folder, std::filesystem::perms::all);
     },
     "others than its owner can write in it", false},
    {"a device folder of another user", ".local/share/wenlox/device",
     [](const std::string& folder) { EXPECT_EQ(chown(folder.c_str(), 65534, 65534), 0); },
     "it belongs to another user", true},
    {"a settings folder that its group may write", ".config/wenlox",
     [](const std::string& folder) {
       std::filesystem::permissions(folder, std::filesystem::perms::group_write,
                                    std::filesystem::perm_options::add);
     },
     "others than its owner can write in it", false},
};

class SharedDataFolder : public testing::TestWithParam<SharedFolder> {};

// Others could replace Wenlox's files in such a folder: standard error warns
// once, and Wenlox runs and writes its files there all the same.
TEST_P(SharedDataFolder, IsWarnedOfOnceAndTheProgramRuns) {
  // Checked before anything is made, as the skip returns from the test at once.
  if (GetParam().needsRoot && geteuid() != 0) GTEST_SKIP() << "another user's folder needs root";
  WenloxProcess wenlox;
  const std::string folder = wenlox.home() + "/" + GetParam().folder;
  std::filesystem::create_directories(folder);
  // New folders get their permissions from the umask, which might let the group write. Setting
  // 0700 first leaves the row's own change as the only cause for a warning on this folder, and it
  // must come before share, or it would undo that change.
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
  GetParam().share(folder);
  wenlox.Start(WENLOX_BINARY, {});
  ASSERT_TRUE(wenlox.WaitUntilPublished(seconds(10))) << wenlox.ErrorOutput();
  wenlox.Signal(SIGTERM);
  EXPECT_EQ(wenlox.WaitForExit(seconds(10)), 0);
  // The message must name this very folder and the row's reason, so a warning about a parent
  // folder does not count.
  EXPECT_EQ(Occurrences(wenlox.ErrorOutput(),
                        "wenlox: " + folder + ": others can change the files that Wenlox keeps " +
                            "there (" + GetParam().why + ")\n"),
            1)
      << wenlox.ErrorOutput();
  // A warning must not stop the start: the log, itself one of the files in the data folder, has to
  // reach its "Init ended" line.
  EXPECT_NE(harness::ReadFile(wenlox.DevicePath("wenlox.log")).find(" - Init ended\n"),
            std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Rows, SharedDataFolder, testing::ValuesIn(kSharedFolders),
                         tests::RowName{});

}  // namespace
