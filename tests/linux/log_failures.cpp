// The log on a disk that fills up and has room again, with no device
// booted: a full file system mounted for the test in a mount namespace of
// its own (which needs root). Each line reaches the file as it is written;
// a line that finds no room is lost whole, standard error says why, and the
// log goes on as soon as there is room again.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/log.h"
#include "tests/support/full_file_system.h"
#include "tests/support/program_harness.h"
#include "tests/support/temporary_data_home.h"

namespace {

using harness::FullFileSystem;
using harness::Occurrences;

class LogOnAFullDisk : public testing::Test {
 protected:
  void SetUp() override { ResetAppState(); }
  void TearDown() override { CloseLog(); }

  std::string LogPath() const { return home.DevicePath("wenlox.log"); }
  // The texts of the log's lines, without their times; a line that is not
  // whole, or not of the log's form, as it is.
  std::vector<std::string> LoggedTexts() const {
    const std::regex form(R"(\d{1,2}:\d{1,2}:\d{1,2} - (.*))");
    std::vector<std::string> texts;
    for (const std::string& line : harness::Lines(harness::ReadFile(LogPath()))) {
      std::smatch match;
      texts.push_back(std::regex_match(line, match, form) ? match[1].str() : "torn: " + line);
    }
    return texts;
  }

  harness::TemporaryDataHome home;
};

TEST_F(LogOnAFullDisk, LosesWholeLinesWhileFullAndGoesOnWhenThereIsRoom) {
  FullFileSystem full(home.DevicePath(""));
  if (!full.mounted()) GTEST_SKIP() << "a full file system needs root to mount it";
  testing::internal::CaptureStderr();
  OpenLog();
  ASSERT_NE(appState.logFile, nullptr);
  LogLine(u"while full");
  full.Free();
  LogLine(u"with room again");
  EXPECT_EQ(LoggedTexts(), std::vector<std::string>{"with room again"})
      << "the line is in the file while the log is open";

  // The log fills the page that was freed: the line that does not fit whole
  // is cut off where it began.
  const char16_t filling[] = u"a line of the log that takes its share of the one page";
  for (int line = 0; line < 100; ++line) LogLine(filling);
  CloseLog();
  const std::string said = testing::internal::GetCapturedStderr();
  const std::vector<std::string> texts = LoggedTexts();
  ASSERT_GT(texts.size(), 2u);
  EXPECT_LT(texts.size(), 100u);
  EXPECT_EQ(texts.front(), "with room again");
  for (std::size_t line = 1; line < texts.size(); ++line) {
    EXPECT_EQ(texts[line], "a line of the log that takes its share of the one page") << line;
  }
  EXPECT_TRUE(harness::ReadFile(LogPath()).ends_with("\n"));

  const std::string failing = "wenlox: cannot write " + LogPath() +
                              ": No space left on device; what it is given is lost until it can "
                              "be written again\n";
  EXPECT_EQ(Occurrences(said, failing), 2) << said;
  EXPECT_EQ(Occurrences(said, "wenlox: " + LogPath() + " is written again\n"), 1) << said;
  EXPECT_EQ(said.find("Resource temporarily unavailable"), std::string::npos) << said;
}

}  // namespace
