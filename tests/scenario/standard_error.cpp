// What `wenlox` cannot do with its files it says on standard error, once,
// with the path and the reason, and it runs on without them.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <functional>
#include <map>
#include <ostream>
#include <string>

#include "tests/support/case_names.h"
#include "tests/support/program_harness.h"
#include "tests/support/wenlox_process.h"

namespace {

using harness::WenloxProcess;
using std::chrono::seconds;

int TimesSaid(const std::string& output, const std::string& text) {
  int times = 0;
  for (std::size_t at = output.find(text); at != std::string::npos;
       at = output.find(text, at + 1)) {
    ++times;
  }
  return times;
}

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
  EXPECT_EQ(TimesSaid(output, "wenlox: " + said +
                                  "; Wenlox runs without its log, counter file and screenshots\n"),
            1)
      << output;
  EXPECT_EQ(TimesSaid(output, dataHome), 1) << "one line for one cause: " << output;
}

INSTANTIATE_TEST_SUITE_P(Rows, UnusableDataHome, testing::ValuesIn(kUnusableDataHomes),
                         tests::RowName{});

}  // namespace
