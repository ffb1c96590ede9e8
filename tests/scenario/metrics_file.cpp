// linux/write-metrics, the command of the metrics timer's service: it puts
// `wenlox --metrics` into wenlox.prom of the folder it is given, whole,
// through a temporary file that it renames, so that node_exporter never
// reads half a file; a run whose wenlox fails leaves the old file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/program_harness.h"
#include "tests/support/wenlox_process.h"

namespace {

using harness::WenloxProcess;

constexpr std::chrono::seconds kLimit(10);

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

struct FolderCase {
  const char* name;
  std::string folder;  // below the home
};

// The folder is one argument, however it is named: a name that a shell
// would take apart or run runs nothing.
TEST(MetricsFile, IsReplacedWholeAndOnlyWhenWenloxAnswers) {
  for (const FolderCase& item : {FolderCase{"a plain folder", "textfile"},
                                 FolderCase{"a name a shell would run",
                                            "text files; touch ran$(touch ran2) `touch ran3`"}}) {
    SCOPED_TRACE(item.name);
    WenloxProcess home;
    const std::string folder = home.home() + "/" + item.folder;
    std::filesystem::create_directories(folder);
    harness::WriteFile(home.DevicePath("Windows/info.tm"), "12 3 450 61 980 120 8627");
    const WenloxProcess::Finished direct = home.Run(WENLOX_BINARY, {"--metrics"}, kLimit);
    ASSERT_EQ(direct.exitCode, 0) << direct.errors;

    const WenloxProcess::Finished written =
        home.Run(WENLOX_WRITE_METRICS, {WENLOX_BINARY, folder}, kLimit);
    EXPECT_EQ(written.exitCode, 0) << written.errors;
    EXPECT_EQ(written.output + written.errors, "");
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"wenlox.prom"}) << "no temporary is left";
    EXPECT_EQ(harness::ReadFile(folder + "/wenlox.prom"), direct.output);
    struct stat status {};
    ASSERT_EQ(stat((folder + "/wenlox.prom").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0644u) << "node_exporter runs as a user of its own";
    for (const char* ran : {"ran", "ran2", "ran3"}) {
      EXPECT_FALSE(std::filesystem::exists(home.home() + "/" + ran)) << ran;
      EXPECT_FALSE(std::filesystem::exists(folder + "/" + ran)) << ran;
    }

    // A folder in the counter file's place: wenlox --metrics fails.
    const unsigned long before = harness::FileIdentity(folder + "/wenlox.prom");
    std::filesystem::remove(home.DevicePath("Windows/info.tm"));
    std::filesystem::create_directory(home.DevicePath("Windows/info.tm"));
    const WenloxProcess::Finished failed =
        home.Run(WENLOX_WRITE_METRICS, {WENLOX_BINARY, folder}, kLimit);
    EXPECT_NE(failed.exitCode, 0);
    EXPECT_NE(failed.errors.find("wenlox: cannot read"), std::string::npos) << failed.errors;
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"wenlox.prom"});
    EXPECT_EQ(harness::FileIdentity(folder + "/wenlox.prom"), before) << "the old file stays";
    EXPECT_EQ(harness::ReadFile(folder + "/wenlox.prom"), direct.output);
  }
}

TEST(MetricsFile, AMissingFolderFailsAndSaysSo) {
  WenloxProcess home;
  const WenloxProcess::Finished run =
      home.Run(WENLOX_WRITE_METRICS, {WENLOX_BINARY, home.home() + "/nowhere"}, kLimit);
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.errors.find(home.home() + "/nowhere"), std::string::npos) << run.errors;
  EXPECT_FALSE(std::filesystem::exists(home.home() + "/nowhere"));
}

}  // namespace
