// The real `wenlox`: the font files that a first start finds through
// fontconfig are remembered in its cache folder; a later start opens them
// directly and does without fontconfig, unless a remembered file is gone
// or has changed, when fontconfig is asked again.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <map>
#include <regex>
#include <string>

#include "host/drawing/surface.h"
#include "tests/support/case_names.h"
#include "tests/support/program_harness.h"
#include "tests/support/wenlox_process.h"

namespace {

using harness::WenloxProcess;
using std::chrono::seconds;

// Where the display sits at the start, and its size.
constexpr int kDisplayLeft = 116;
constexpr int kDisplayWidth = 30;
constexpr int kDisplayHeight = 26;

std::string RememberedPath(const WenloxProcess& wenlox) {
  return wenlox.home() + "/.cache/wenlox/fonts";
}

// The display's pixels while the program runs, then the program ended.
host::Surface DisplayOfARun(WenloxProcess& wenlox,
                            const std::map<std::string, std::string>& environment) {
  host::Surface display;
  wenlox.Start(WENLOX_BINARY, environment);
  if (!wenlox.WaitUntilPublished(seconds(10))) return display;
  const host::Surface screen = wenlox.Screenshot(wenlox.DevicePath("screen.png"), seconds(10));
  kill(wenlox.pid(), SIGTERM);
  EXPECT_EQ(wenlox.WaitForExit(seconds(10)), 0) << wenlox.ErrorOutput();
  if (screen.width < kDisplayLeft + kDisplayWidth) return display;
  display.Resize(kDisplayWidth, kDisplayHeight);
  for (int y = 0; y < kDisplayHeight; ++y) {
    for (int x = 0; x < kDisplayWidth; ++x) display.At(x, y) = screen.At(kDisplayLeft + x, y);
  }
  return display;
}

// The remembered answer of the host's face in the regular weight.
std::smatch RegularAnswer(const std::string& remembered) {
  static const std::regex regular(
      "Nimbus Sans Narrow\tregular\t1 0 0 ([0-9]+) ([0-9]+) ([0-9]+)\t([^\n]+)\n");
  std::smatch answer;
  std::regex_search(remembered, answer, regular);
  return answer;
}

TEST(FontFiles, AFirstStartRemembersTheFilesOfTheHostsFace) {
  WenloxProcess wenlox;
  ASSERT_GT(DisplayOfARun(wenlox, {}).width, 0) << wenlox.ErrorOutput();
  const std::string remembered = harness::ReadFile(RememberedPath(wenlox));
  EXPECT_EQ(remembered.rfind("wenlox font files 1\n", 0), 0u) << remembered;
  const std::smatch regular = RegularAnswer(remembered);
  ASSERT_FALSE(regular.empty()) << remembered;
  EXPECT_NE(regular[4].str().find("NimbusSansNarrow-Regular"), std::string::npos);
  EXPECT_NE(remembered.find("Nimbus Sans Narrow\tbold\t1 0 1 "), std::string::npos) << remembered;
}

// Fontconfig without a single font: a start that needs it finds none.
std::string NoFontsConfiguration(const WenloxProcess& wenlox) {
  std::string path = wenlox.home() + "/no-fonts.conf";
  harness::WriteFile(path, "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
  return path;
}

TEST(FontFiles, ALaterStartOpensTheRememberedFilesWithoutFontconfig) {
  WenloxProcess first;
  const host::Surface firstDisplay = DisplayOfARun(first, {});
  ASSERT_GT(firstDisplay.width, 0) << first.ErrorOutput();

  WenloxProcess later(WenloxProcess::SameHomeAs{first});
  const host::Surface laterDisplay =
      DisplayOfARun(later, {{"FONTCONFIG_FILE", NoFontsConfiguration(first)}});
  ASSERT_GT(laterDisplay.width, 0) << later.ErrorOutput();
  EXPECT_EQ(laterDisplay.pixels, firstDisplay.pixels) << "the same faces drew the display";
}

struct Row {
  const char* name;
  // What the remembered regular answer is changed to: its size and path.
  const char* size;
  const char* path;
  friend void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }
};

class ChangedFile : public testing::TestWithParam<Row> {};

TEST_P(ChangedFile, IsFoundThroughFontconfigAgainAndRememberedAnew) {
  WenloxProcess first;
  ASSERT_GT(DisplayOfARun(first, {}).width, 0) << first.ErrorOutput();
  const std::string remembered = harness::ReadFile(RememberedPath(first));
  const std::smatch regular = RegularAnswer(remembered);
  ASSERT_FALSE(regular.empty()) << remembered;
  const std::string size = *GetParam().size != 0 ? GetParam().size : regular[1].str();
  const std::string path = *GetParam().path != 0 ? GetParam().path : regular[4].str();
  std::string changed = remembered;
  changed.replace(static_cast<std::size_t>(regular.position(0)),
                  static_cast<std::size_t>(regular.length(0)),
                  "Nimbus Sans Narrow\tregular\t1 0 0 " + size + " " + regular[2].str() + " " +
                      regular[3].str() + "\t" + path + "\n");
  harness::WriteFile(RememberedPath(first), changed);

  WenloxProcess later(WenloxProcess::SameHomeAs{first});
  ASSERT_GT(DisplayOfARun(later, {}).width, 0) << later.ErrorOutput();
  const std::string anew = harness::ReadFile(RememberedPath(first));
  EXPECT_EQ(RegularAnswer(anew).str(0), regular.str(0)) << "remembered as it is: " << anew;
}

INSTANTIATE_TEST_SUITE_P(Rows, ChangedFile,
                         testing::Values(Row{"the file's size differs", "12", ""},
                                         Row{"the file is gone", "",
                                             "/nonexistent/NimbusSansNarrow-Regular.otf"}),
                         tests::RowName{});

}  // namespace
