// The Linux options of the real `wenlox`: each does its work and ends with
// the exit code a command-line tool gives; --status and --screenshot ask a
// running copy.
#include <gtest/gtest.h>
#include <net/if.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/case_names.h"
#include "tests/support/png_file.h"
#include "tests/support/program_harness.h"
#include "tests/support/wenlox_process.h"

namespace {

using harness::WenloxProcess;
using std::chrono::seconds;

// Each test starts the built program as a separate process through WenloxProcess and judges it by
// exit code, standard output and standard error. A test puts its files in place first (settings,
// counter file), then starts a long-lived copy if it needs one, and then runs the short-lived
// command from the same WenloxProcess object, so that command and copy share one home. StartCopy
// and StartWatching set up the copy, and StatusJson does the asking for the tests of the JSON
// form. Exit codes fall into three groups: 0 for success, 1 for a command that could not do its
// work, 2 for a usage error. This limit bounds each wait for a process, so a hanging program fails
// its test and does not stall the run.
constexpr seconds kLimit(10);

struct OptionCase {
  const char* name;
  std::vector<std::string> arguments;
  int exitCode;
  // Pieces that must each occur somewhere in the output; their order and what stands between them
  // are not checked.
  std::vector<std::string> outputHas;  // empty: nothing on standard output
  std::string errorHas;                // empty: nothing on standard error
  friend void PrintTo(const OptionCase& row, std::ostream* out) { *out << row.name; }
};

class Options : public testing::TestWithParam<OptionCase> {};

// The checks are EXPECTs, so a wrong exit code does not hide what the program printed.
TEST_P(Options, ExitCodeAndOutput) {
  const OptionCase& row = GetParam();
  WenloxProcess home;
  const WenloxProcess::Finished run = home.Run(WENLOX_BINARY, row.arguments, kLimit);
  EXPECT_EQ(run.exitCode, row.exitCode) << run.errors;
  // The loop below does nothing for an empty list, so silence on standard output needs its own
  // check.
  if (row.outputHas.empty()) {
    EXPECT_EQ(run.output, "");
  }
  for (const std::string& part : row.outputHas) {
    EXPECT_NE(run.output.find(part), std::string::npos) << "no \"" << part << "\" in\n"
                                                        << run.output;
  }
  // Searching for an empty text succeeds in any string, so a row that expects no error compares
  // the whole of standard error.
  if (row.errorHas.empty()) {
    EXPECT_EQ(run.errors, "");
  } else {
    EXPECT_NE(run.errors.find(row.errorHas), std::string::npos) << run.errors;
  }
}

// The refused numbers lie just outside the ranges: 0 and 401 for days from 1 to 400, 0 and 1001
// for percentages from 1 to 1000. "7x" and "90%" begin with a valid number, so a parser that stops
// at the first character that is no digit would wrongly take them. "-5" must be read as the value
// of --alert and not as an unknown option. The screenshot row is the one with exit code 1: its
// arguments are right, but there is no copy to ask.
INSTANTIATE_TEST_SUITE_P(
    Wenlox, Options,
    testing::Values(
        OptionCase{"help",
                   {"--help"},
                   0,
                   {"Usage: wenlox [OPTION]",
                    "--status",
                    "--json",
                    "--screenshot [FILE]",
                    "--history",
                    "--days N",
                    "--months",
                    "--csv",
                    "--metrics",
                    "--list-targets",
                    "--alert PERCENT",
                    "--version",
                    "WENLOX_SCREEN",
                    "WENLOX_ZOOM",
                    "WENLOX_INPUT_TRACE",
                    "registry.reg",
                    "Windows/info.tm",
                    "Windows/history.txt",
                    "Windows/plan.txt",
                    "LC_MESSAGES"},
                   ""},
        OptionCase{"version", {"--version"}, 0, {"wenlox 2.2\n"}, ""},
        OptionCase{"unknown option", {"--bogus"}, 2, {}, "wenlox: unknown option '--bogus'"},
        OptionCase{"stray argument", {"now"}, 2, {}, "wenlox: unexpected argument 'now'"},
        OptionCase{"two actions", {"--status", "--help"}, 2, {}, "cannot be given with"},
        OptionCase{
            "json without status", {"--json"}, 2, {}, "--json goes with --status or --history"},
        OptionCase{"csv with status", {"--status", "--csv"}, 2, {}, "--csv goes with --history"},
        OptionCase{"json and csv",
                   {"--history", "--json", "--csv"},
                   2,
                   {},
                   "--json and --csv cannot be given together"},
        OptionCase{"days without history", {"--days", "7"}, 2, {}, "--days goes with --history"},
        OptionCase{"months without history", {"--months"}, 2, {}, "--months goes with --history"},
        OptionCase{"days with months",
                   {"--history", "--months", "--days", "7"},
                   2,
                   {},
                   "--days goes without --months"},
        OptionCase{"no days",
                   {"--history", "--days", "0"},
                   2,
                   {},
                   "--days takes a number of days from 1 to 400, not '0'"},
        OptionCase{"too many days",
                   {"--history", "--days", "401"},
                   2,
                   {},
                   "--days takes a number of days from 1 to 400, not '401'"},
        OptionCase{"days that are no number",
                   {"--history", "--days", "7x"},
                   2,
                   {},
                   "--days takes a number of days from 1 to 400, not '7x'"},
        OptionCase{"days without a number",
                   {"--history", "--days"},
                   2,
                   {},
                   "--days takes a number of days from 1 to 400"},
        OptionCase{"alert without a percentage",
                   {"--alert"},
                   2,
                   {},
                   "--alert takes a percentage of the quota from 1 to 1000"},
        OptionCase{"alert at 0 percent",
                   {"--alert", "0"},
                   2,
                   {},
                   "--alert takes a percentage of the quota from 1 to 1000, not '0'"},
        OptionCase{"alert beyond 1000 percent",
                   {"--alert", "1001"},
                   2,
                   {},
                   "--alert takes a percentage of the quota from 1 to 1000, not '1001'"},
        OptionCase{"alert at a negative percentage",
                   {"--alert", "-5"},
                   2,
                   {},
                   "--alert takes a percentage of the quota from 1 to 1000, not '-5'"},
        OptionCase{"alert at a percentage with a sign",
                   {"--alert", "90%"},
                   2,
                   {},
                   "--alert takes a percentage of the quota from 1 to 1000, not '90%'"},
        OptionCase{"alert with json",
                   {"--alert", "90", "--json"},
                   2,
                   {},
                   "--json goes with --status or --history"},
        OptionCase{"alert with status",
                   {"--status", "--alert", "90"},
                   2,
                   {},
                   "'--alert' cannot be given with another option"},
        OptionCase{"json with metrics",
                   {"--metrics", "--json"},
                   2,
                   {},
                   "--json goes with --status or --history"},
        OptionCase{"screenshot without a running copy",
                   {"--screenshot"},
                   1,
                   {},
                   "wenlox: no copy of Wenlox runs"}),
    tests::RowName{});

// What a failing command says is the whole of its standard error, to the
// byte: one "wenlox: " line, and for a usage error where to look.
TEST(FailingCommand, SaysExactlyWhatWentWrong) {
  struct Case {
    std::vector<std::string> arguments;
    // The complete text, with the newline at its end. A usage error has the second line that
    // points to --help; the screenshot failure has none, since its arguments were right.
    std::string errors;
  };
  const Case cases[] = {
      {{"--bogus"}, "wenlox: unknown option '--bogus'\nTry 'wenlox --help' for the options.\n"},
      {{"--screenshot"}, "wenlox: no copy of Wenlox runs, so there is no screen to take\n"},
      {{"--alert", "x"},
       "wenlox: --alert takes a percentage of the quota from 1 to 1000, not 'x'\nTry 'wenlox "
       "--help' for the options.\n"},
  };
  for (const Case& item : cases) {
    WenloxProcess home;
    const WenloxProcess::Finished run = home.Run(WENLOX_BINARY, item.arguments, kLimit);
    // Compared for equality, where the Options table looks for a part only, so an extra line or a
    // lost newline shows up here.
    EXPECT_EQ(run.errors, item.errors) << item.arguments[0];
  }
}

// The figures of a counter file with two values more than the seven, as a
// running session leaves it, in the display's units.
constexpr char kCounterFile[] = "12 3 450 61 980 120 8627 5 6";

TEST(Status, PrintsTheCounterFileInTheDisplaysUnits) {
  WenloxProcess home;
  harness::WriteFile(home.DevicePath("Windows/info.tm"), kCounterFile);
  const WenloxProcess::Finished run = home.Run(WENLOX_BINARY, {"--status"}, kLimit);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  // The values of the file are in and out of the day, the month and the total, then the day stamp.
  // The third column is the sum of the two before it: 12 + 3 = 15, 450 + 61 = 511, and 980 + 120 =
  // 1100, which is shown in the larger unit as 1100 / 1024 = 1.07m. The two values after the
  // stamp, 5 and 6, must leave no trace in the table.
  const std::vector<std::string> expected{
      "Counters of 2008-12-27 (" + home.DevicePath("Windows/info.tm") + "):",
      "                   in        out        all",
      "  day             12k         3k        15k",
      "  month          450k        61k       511k",
      "  total          980k       120k      1.07m",
      "No copy of Wenlox runs.",
  };
  EXPECT_EQ(harness::Lines(run.output), expected);
}

// A running copy that watches `target`; it writes no counter file before
// its first snapshot, 50 seconds on.
void StartCopy(WenloxProcess& wenlox, const std::string& target) {
  // The settings are written before Start, so that the copy finds its target when it comes up. The
  // target goes into the quoted value as it is, so a name with a quote or a backslash would need
  // escaping first.
  harness::WriteFile(
      wenlox.home() + "/.config/wenlox/registry.reg",
      "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\n\"connection\"=\"" + target + "\"\n");
  wenlox.Start(WENLOX_BINARY, {});
  // A failed ASSERT returns from this helper only, not from the test that called it; callers
  // therefore look at HasFatalFailure before they go on.
  ASSERT_TRUE(wenlox.WaitUntilPublished(kLimit)) << wenlox.ErrorOutput();
}

// The same with the counter file in place.
void StartWatching(WenloxProcess& wenlox, const std::string& target) {
  // The file must be there before the copy starts, so that a later --status reads these figures
  // and the copy begins with them.
  harness::WriteFile(wenlox.DevicePath("Windows/info.tm"), kCounterFile);
  StartCopy(wenlox, target);
}

// Runs --status --json and returns the parsed answer. The checks are EXPECTs because an ASSERT
// cannot be used in a function that returns a value.
nlohmann::json StatusJson(const WenloxProcess& home) {
  const WenloxProcess::Finished run = home.Run(WENLOX_BINARY, {"--status", "--json"}, kLimit);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  // With exceptions turned off, text that is not JSON gives a discarded value, which callers test
  // with is_discarded before they look into it.
  return nlohmann::json::parse(run.output, nullptr, false);
}

TEST(Status, JsonWithoutARunningCopy) {
  WenloxProcess home;
  harness::WriteFile(home.DevicePath("Windows/info.tm"), kCounterFile);
  const nlohmann::json status = StatusJson(home);
  ASSERT_FALSE(status.is_discarded()) << "not JSON";
  EXPECT_EQ(status["counter_file"], home.DevicePath("Windows/info.tm"));
  EXPECT_EQ(status["counted"], true);
  EXPECT_EQ(status["day_stamp"], 8627);
  EXPECT_EQ(status["date"], "2008-12-27");
  // The whole object is compared, so a missing or an additional key fails as well; the order of
  // the keys does not matter.
  EXPECT_EQ(status["day"], nlohmann::json::parse(R"({"in_kb": 12, "out_kb": 3, "all_kb": 15,
                                                     "in": "12k", "out": "3k", "all": "15k"})"));
  // 450 + 61 from the file's month values.
  EXPECT_EQ(status["month"]["all_kb"], 511);
  EXPECT_EQ(status["total"]["all"], "1.07m");
  EXPECT_TRUE(status["running"].is_null());
}

// The loopback interface is up and running wherever the test runs, so a
// copy that watches it is online from its first poll.
TEST(Status, TellsTheSessionOfTheRunningCopy) {
  WenloxProcess wenlox;
  StartWatching(wenlox, "lo");
  // Stops here if the copy did not come up; the failure was recorded inside StartWatching, which
  // could not end this test itself.
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  const nlohmann::json status = StatusJson(wenlox);
  ASSERT_FALSE(status.is_discarded()) << "not JSON";
  // A reference into `status`, which has to outlive it.
  const nlohmann::json& running = status["running"];
  EXPECT_EQ(running["pid"], wenlox.pid());
  EXPECT_EQ(running["answered"], true);
  EXPECT_EQ(running["online"], true);
  const nlohmann::json& session = running["session"];
  EXPECT_EQ(session["target"], "lo");
  EXPECT_EQ(session["connected"], true);
  const std::uint32_t received = session["in_bytes"];
  // Both numbers come from one answer, so traffic on the loopback between two runs cannot set them
  // apart. Kilobytes are whole ones, rounded down: 2047 bytes give 1.
  EXPECT_EQ(session["figures"]["in_kb"], received >> 10);
  // 12 + 3 from the file: the bytes of the running session are not added to the day.
  EXPECT_EQ(status["day"]["all_kb"], 15) << "the figures are the file's";

  const WenloxProcess::Finished text = wenlox.Run(WENLOX_BINARY, {"--status"}, kLimit);
  const std::vector<std::string> lines = harness::Lines(text.output);
  // The indexes below are counted back from the end; without this check, size() - 2 would wrap
  // around on a shorter output.
  ASSERT_GE(lines.size(), 2u) << text.output;
  EXPECT_EQ(lines[lines.size() - 2], "Wenlox runs as process " + std::to_string(wenlox.pid()) +
                                         ": online, session of lo (as last read):");
  // A search from the end that may only match at position 0 is a test for how the line starts. The
  // figures after it are left out, as this is a second run and the loopback may have carried more
  // by then.
  EXPECT_EQ(lines.back().rfind("  session ", 0), 0u) << lines.back();
  kill(wenlox.pid(), SIGTERM);
  EXPECT_EQ(wenlox.WaitForExit(kLimit), 0);
}

TEST(Status, ACopyWhoseTargetIsMissingIsOffline) {
  WenloxProcess wenlox;
  StartWatching(wenlox, "no-such-link");
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  const nlohmann::json status = StatusJson(wenlox);
  EXPECT_EQ(status["running"]["online"], false);
  // The key is there with the value null, so a reader of the JSON need not tell a missing key from
  // a missing session.
  EXPECT_TRUE(status["running"]["session"].is_null());

  const WenloxProcess::Finished text = wenlox.Run(WENLOX_BINARY, {"--status"}, kLimit);
  // The offline form ends with a full stop and is the last line; no session line follows it,
  // unlike in the online form.
  EXPECT_EQ(harness::Lines(text.output).back(),
            "Wenlox runs as process " + std::to_string(wenlox.pid()) + ": offline.");
}

// Compared as a whole line by the two tests below, one without a running copy and one with it. It
// stands between the table and the line about the running copy.
constexpr char kNothingCounted[] =
    "Nothing counted yet: Wenlox writes its counter file when a session ends, and every 50 "
    "seconds while one runs.";

// Before the first counter file there is nothing wrong: the figures are 0.
TEST(Status, WithoutACounterFileEverythingIsZero) {
  WenloxProcess home;
  const WenloxProcess::Finished run = home.Run(WENLOX_BINARY, {"--status"}, kLimit);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  // The table keeps its shape without a file; only the heading changes, as there is no day stamp
  // to turn into a date.
  const std::vector<std::string> expected{
      "Counters of no day yet (" + home.DevicePath("Windows/info.tm") + "):",
      "                   in        out        all",
      "  day              0k         0k         0k",
      "  month            0k         0k         0k",
      "  total            0k         0k         0k",
      kNothingCounted,
      "No copy of Wenlox runs.",
  };
  EXPECT_EQ(harness::Lines(run.output), expected);

  const nlohmann::json status = StatusJson(home);
  ASSERT_FALSE(status.is_discarded()) << "not JSON";
  EXPECT_EQ(status["counter_file"], home.DevicePath("Windows/info.tm"));
  // This is what tells a missing file from a file whose figures are all 0, since the numbers alone
  // look the same.
  EXPECT_EQ(status["counted"], false);
  EXPECT_EQ(status["day_stamp"], 0);
  EXPECT_TRUE(status["date"].is_null());
  const nlohmann::json zero = nlohmann::json::parse(R"({"in_kb": 0, "out_kb": 0, "all_kb": 0,
                                                        "in": "0k", "out": "0k", "all": "0k"})");
  for (const char* period : {"day", "month", "total"}) EXPECT_EQ(status[period], zero) << period;
  EXPECT_TRUE(status["running"].is_null());
}

// A copy's first session, before it has written a counter file.
TEST(Status, WithoutACounterFileTellsTheRunningCopy) {
  WenloxProcess wenlox;
  StartCopy(wenlox, "lo");
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  const nlohmann::json status = StatusJson(wenlox);
  ASSERT_FALSE(status.is_discarded()) << "not JSON";
  EXPECT_EQ(status["counted"], false);
  EXPECT_EQ(status["total"]["all_kb"], 0);
  EXPECT_EQ(status["running"]["pid"], wenlox.pid());
  EXPECT_EQ(status["running"]["online"], true);
  EXPECT_EQ(status["running"]["session"]["target"], "lo");

  const WenloxProcess::Finished text = wenlox.Run(WENLOX_BINARY, {"--status"}, kLimit);
  EXPECT_EQ(text.exitCode, 0) << text.errors;
  const std::vector<std::string> lines = harness::Lines(text.output);
  // As above, this keeps size() - 3 from wrapping around. The three last lines are the notice, the
  // line about the process and its session.
  ASSERT_GE(lines.size(), 3u) << text.output;
  EXPECT_EQ(lines[lines.size() - 3], kNothingCounted);
  EXPECT_EQ(lines[lines.size() - 2], "Wenlox runs as process " + std::to_string(wenlox.pid()) +
                                         ": online, session of lo (as last read):");
  // Confirms the premise of the test after both commands have run: a slow run that reached the
  // first snapshot would have compared another state. It has to come before SIGTERM, because a
  // copy also takes a snapshot on its way out.
  EXPECT_FALSE(std::filesystem::exists(wenlox.DevicePath("Windows/info.tm")))
      << "the copy wrote its counter file: the figures above were not the missing file's";
  kill(wenlox.pid(), SIGTERM);
  EXPECT_EQ(wenlox.WaitForExit(kLimit), 0);
}

// The user id that a test started by root hands its run to, so that the file's permission bits
// count.
constexpr uid_t kNobody = 65534;

// What stands where the counter file should be, and the reason the read fails.
struct UnreadableCase {
  const char* name;
  // Called when the folder above `counterFile` exists and nothing stands at the path itself. It
  // may also change how `home` runs its commands, as the row about permissions does.
  void (*arrange)(WenloxProcess& home, const std::string& counterFile);
  // The text after the path in the error line, compared to the byte.
  const char* reason;
  friend void PrintTo(const UnreadableCase& row, std::ostream* out) { *out << row.name; }
};

class UnreadableCounterFile : public testing::TestWithParam<UnreadableCase> {};

// A counter file that is there but cannot be read is a failure, in both
// forms, and standard error says why; nothing is printed as if it were 0.
TEST_P(UnreadableCounterFile, FailsAndSaysWhy) {
  WenloxProcess home;
  const std::string counterFile = home.DevicePath("Windows/info.tm");
  // The rows create only the last part of the path, so the folders above it must exist first.
  std::filesystem::create_directories(std::filesystem::path(counterFile).parent_path());
  GetParam().arrange(home, counterFile);
  // Both forms run on the same arrangement, so the first run must leave it as it was for the
  // second.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--status"}, std::vector<std::string>{"--status", "--json"}}) {
    SCOPED_TRACE(arguments.back());
    const WenloxProcess::Finished run = home.Run(WENLOX_BINARY, arguments, kLimit);
    EXPECT_EQ(run.exitCode, 1) << run.errors;
    // For the JSON form too: a script gets no half-written or zeroed object, only the exit code
    // and the reason on standard error.
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "wenlox: cannot read " + counterFile + ": " + GetParam().reason + "\n");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Status, UnreadableCounterFile,
    testing::Values(UnreadableCase{"a folder in its place",
                                   [](WenloxProcess&, const std::string& counterFile) {
                                     // Linux lets a folder be opened for reading and refuses the
                                     // read itself, so this row covers a failure that comes after
                                     // a successful open.
                                     std::filesystem::create_directory(counterFile);
                                   },
                                   "Is a directory"},
                    UnreadableCase{"a named pipe in its place",
                                   [](WenloxProcess&, const std::string& counterFile) {
                                     // A plain open of a named pipe for reading waits until
                                     // somebody opens it for writing, which nobody does here. The
                                     // program has to notice the kind of file, or the command
                                     // would hang until the limit.
                                     ASSERT_EQ(mkfifo(counterFile.c_str(), 0600), 0);
                                   },
                                   "not a regular file"},
                    // Root reads any file: the run is another user's, whose file it is.
                    UnreadableCase{"no right to read it",
                                   [](WenloxProcess& home, const std::string& counterFile) {
                                     // The content is written first, as the permissions taken away
                                     // next would keep an ordinary user from writing it.
                                     harness::WriteFile(counterFile, kCounterFile);
                                     std::filesystem::permissions(counterFile,
                                                                  std::filesystem::perms::none);
                                     // An ordinary user needs no change of account: the file's own
                                     // owner is refused too when no permission bit is set.
                                     if (geteuid() == 0) home.RunAs(kNobody);
                                   },
                                   "Permission denied"}),
    tests::RowName{});

// Without a home there is no place for a counter file: that is a failure
// too, of every command that reads it.
TEST(Status, WithoutAHomeFailsAndSaysSo) {
  if (geteuid() != 0) GTEST_SKIP() << "an account without a home folder needs root";
  // Counts up from here to the first id that has no entry in the user database, so that no home
  // folder can be found there.
  uid_t homeless = 54321;
  while (getpwuid(homeless) != nullptr) ++homeless;
  WenloxProcess home;
  home.RunAs(homeless);
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--status", "--json"}, std::vector<std::string>{"--history"},
        std::vector<std::string>{"--metrics"}}) {
    SCOPED_TRACE(arguments[0]);
    // An empty HOME closes the other way to a home folder: neither the environment nor the user
    // database names one.
    const WenloxProcess::Finished run = home.Run(WENLOX_BINARY, arguments, kLimit, {{"HOME", ""}});
    EXPECT_EQ(run.exitCode, 1) << run.errors;
    EXPECT_EQ(run.output, "");
    // Only the start of the message is fixed here, while the exit code and the silence on standard
    // output are checked in full.
    EXPECT_NE(run.errors.find("wenlox: no home for the counter file"), std::string::npos)
        << run.errors;
  }
}

TEST(ListTargets, ListsThisMachinesInterfaces) {
  std::vector<std::string> interfaces;
  // The system hands out an array that ends with an entry of index 0 and has to be given back with
  // if_freenameindex. The names are copied into strings before that, as they are released together
  // with the array. If the call fails, the list stays empty and the comparison below reports it.
  if (struct if_nameindex* names = if_nameindex()) {
    for (const struct if_nameindex* name = names; name->if_index != 0; ++name) {
      interfaces.push_back(name->if_name);
    }
    if_freenameindex(names);
  }
  WenloxProcess home;
  const WenloxProcess::Finished run = home.Run(WENLOX_BINARY, {"--list-targets"}, kLimit);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  std::vector<std::string> listed = harness::Lines(run.output);
  // Neither side promises an order, so both lists are sorted; the comparison then still notices a
  // name that is missing, added or listed twice.
  std::sort(listed.begin(), listed.end());
  std::sort(interfaces.begin(), interfaces.end());
  EXPECT_EQ(listed, interfaces);
  // Keeps the test from passing on two empty lists.
  EXPECT_NE(std::find(listed.begin(), listed.end(), "lo"), listed.end());
}

TEST(Screenshot, TheRunningCopyWritesItWhereAsked) {
  WenloxProcess wenlox;
  // No settings are written here: a copy needs no target to have a screen.
  wenlox.Start(WENLOX_BINARY, {});
  ASSERT_TRUE(wenlox.WaitUntilPublished(kLimit)) << wenlox.ErrorOutput();
  // The first shot names a file in a folder that this test does not create; the second names none
  // and so goes to the default place in the device's folder.
  const struct {
    std::vector<std::string> arguments;
    std::string path;
  } shots[] = {
      {{"--screenshot", wenlox.home() + "/shots/first.png"}, wenlox.home() + "/shots/first.png"},
      {{"--screenshot"}, wenlox.DevicePath("screen.png")},
  };
  for (const auto& shot : shots) {
    SCOPED_TRACE(shot.path);
    const WenloxProcess::Finished run = wenlox.Run(WENLOX_BINARY, shot.arguments, kLimit);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    // The path alone on one line, in both cases, so that a caller who gave no file learns where
    // the picture is.
    EXPECT_EQ(run.output, shot.path + "\n");
    // Read as soon as the command has ended: by then the running copy must have finished writing
    // the file, not merely have accepted the request.
    const host::Surface picture = harness::ReadPng(shot.path);
    EXPECT_EQ(picture.width, 240);
    EXPECT_EQ(picture.height, 320);
  }
  // The same copy served both shots; exit code 0 shows that it was still in order afterwards and
  // closed on request.
  kill(wenlox.pid(), SIGTERM);
  EXPECT_EQ(wenlox.WaitForExit(kLimit), 0);
}

}  // namespace
