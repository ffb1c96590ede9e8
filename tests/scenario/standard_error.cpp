// What `wenlox` cannot do with its files (the device's folder, the registry
// file) it says on standard error, once, with the path and the reason, and
// it runs on without them.
#include <gtest/gtest.h>
#include <signal.h>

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

struct Unusable {
  const char* name;
  // Makes the data home unusable; answers XDG_DATA_HOME and what is said.
  std::function<std::pair<std::string, std::string>(const std::string& home)> make;

  friend void PrintTo(const Unusable& row, std::ostream* out) { *out << row.name; }
};

const Unusable kUnusableDataHomes[] = {
    {"a file in its place",
     [](const std::string& home) {
       harness::WriteFile(home + "/data/wenlox", "");
       return std::pair{home + "/data",
                        "cannot make " + home + "/data/wenlox/device: Not a directory"};
     }},
    {"a folder that cannot be made",
     [](const std::string&) {
       return std::pair<std::string, std::string>{
           "/proc/wenlox-data",
           "cannot make /proc/wenlox-data/wenlox/device: No such file or directory"};
     }},
};

class UnusableDataHome : public testing::TestWithParam<Unusable> {};

TEST_P(UnusableDataHome, IsSaidOnceAndTheProgramRunsWithoutItsFiles) {
  WenloxProcess wenlox;
  const auto [dataHome, said] = GetParam().make(wenlox.home());
  wenlox.Start(WENLOX_BINARY, {{"XDG_DATA_HOME", dataHome}});
  ASSERT_TRUE(wenlox.WaitUntilPublished(seconds(10))) << wenlox.ErrorOutput();
  wenlox.Signal(SIGUSR1);  // a screenshot that cannot be written either
  wenlox.Signal(SIGTERM);
  EXPECT_EQ(wenlox.WaitForExit(seconds(10)), 0);
  const std::string output = wenlox.ErrorOutput();
  EXPECT_EQ(
      Occurrences(output, "wenlox: " + said +
                              "; Wenlox runs without its log, counter file and screenshots\n"),
      1)
      << output;
  EXPECT_EQ(Occurrences(output, dataHome), 1) << "one line for one cause: " << output;
}

INSTANTIATE_TEST_SUITE_P(Rows, UnusableDataHome, testing::ValuesIn(kUnusableDataHomes),
                         tests::RowName{});

struct BadRegistry {
  const char* name;
  std::function<void(const std::string& path)> make;
  std::function<std::string(const std::string& path)> said;

  friend void PrintTo(const BadRegistry& row, std::ostream* out) { *out << row.name; }
};

const BadRegistry kBadRegistries[] = {
    {"text that is not a registry",
     [](const std::string& path) { harness::WriteFile(path, "settings: none\nof these\n"); },
     [](const std::string& path) {
       return path +
              ": lines 1 and 1 more left out (not understood, or a value larger than "
              "4096 bytes)";
     }},
    {"a file over a megabyte",
     [](const std::string& path) { harness::WriteFile(path, std::string(1024 * 1024 + 1, ';')); },
     [](const std::string& path) {
       return path + " is larger than 1048576 bytes: it is not read";
     }},
    {"a folder", [](const std::string& path) { std::filesystem::create_directories(path); },
     [](const std::string& path) { return "cannot read " + path + ": Is a directory"; }},
};

class BadRegistryFile : public testing::TestWithParam<BadRegistry> {};

// The program starts with its defaults, standard error says why once, and
// the file is left as it was.
TEST_P(BadRegistryFile, IsSaidOnceAndTheProgramStartsWithItsDefaults) {
  WenloxProcess wenlox;
  const std::string path = wenlox.home() + "/.config/wenlox/registry.reg";
  std::filesystem::create_directories(wenlox.home() + "/.config/wenlox");
  GetParam().make(path);
  const std::string before =
      std::filesystem::is_regular_file(path) ? harness::ReadFile(path) : std::string();
  wenlox.Start(WENLOX_BINARY, {});
  ASSERT_TRUE(wenlox.WaitUntilPublished(seconds(10))) << wenlox.ErrorOutput();
  wenlox.Signal(SIGTERM);
  EXPECT_EQ(wenlox.WaitForExit(seconds(10)), 0);
  EXPECT_EQ(Occurrences(wenlox.ErrorOutput(), "wenlox: " + GetParam().said(path) + "\n"), 1)
      << wenlox.ErrorOutput();
  EXPECT_NE(harness::ReadFile(wenlox.DevicePath("wenlox.log")).find(" - Init ended\n"),
            std::string::npos);
  if (!before.empty()) {
    EXPECT_EQ(harness::ReadFile(path), before);
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, BadRegistryFile, testing::ValuesIn(kBadRegistries),
                         tests::RowName{});

}  // namespace
