// The data plan on the command line of the real program, read from the
// plan file that the program writes beside the counter file while the
// settings set a plan: the plan block of --status and the plan object of
// --status --json (null without a plan), --alert PERCENT's exit codes for
// scripts, and --metrics' gauges of the plan.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/case_names.h"
#include "tests/support/local_dates.h"
#include "tests/support/program_harness.h"
#include "tests/support/wenlox_process.h"

namespace {

using harness::WenloxProcess;
using std::chrono::days;
using std::chrono::sys_days;
using tests::DateText;

// Every wait in these tests shares this limit: each run of a command, the wait for a started copy
// to publish, and the wait for its exit.
constexpr std::chrono::seconds kLimit(10);
constexpr char kPlanFile[] = "Windows/plan.txt";
constexpr char kCounterFile[] = "Windows/info.tm";
// Day, month and total in KB, in before out, then the day stamp. PlanText reads 8627 back as
// 2008-12-27, and the total of 980 + 120 = 1100 KB as 1.07m.
constexpr char kCounters[] = "12 3 450 61 980 120 8627";
// The plan file and the JSON figures are in KB while the gauges are in bytes, so expected gauge
// values are multiplied by this.
constexpr long kKilobyte = 1024;

// The settings' values of a plan that starts on the 14th with 500 MB.
constexpr char kPlanOf500Mb[] = "\"cycleday\"=dword:0000000e\n\"quota\"=dword:000001f4\n";
// 0x0e is 14, the day that the plan file's cycleday line names too. With no quota value the plan
// has a cycle but no limit.
constexpr char kCycleDayAlone[] = "\"cycleday\"=dword:0000000e\n";
// Both values are there but zero, which has to count as no plan just as their absence does.
constexpr char kNoPlan[] = "\"cycleday\"=dword:00000000\n\"quota\"=dword:00000000\n";

// Replaces the whole settings file, so a test passes all its values in one call and makes it
// before the program runs. Empty `values` leave the key with nothing in it.
void WriteSettings(const WenloxProcess& home, const std::string& values) {
  harness::WriteFile(home.home() + "/.config/wenlox/registry.reg",
                     "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\n" + values);
}

// What a plan file holds, its days counted from today. The defaults are a
// cycle from ten days ago to twenty days on, 91% of 500 MB used (in and out
// less a correction of 1 MB), partial since eight days ago.
struct Plan {
  // The figures are written out, not worked out from each other, so a row that changes one must
  // set those that follow from it. By default used is 460000 + 10000 - 1024 = 468976, and left is
  // 512000 - 468976 = 43024.
  int startAgo = 10;
  // The cycle's last day, which still belongs to it: 0 is a cycle that ends today, and a negative
  // number one that has ended.
  int endAhead = 20;
  long in = 460000;
  long out = 10000;
  long adjustment = -1024;
  // Joined straight onto the word "warned" in the file, hence the blank at its front. An empty
  // string gives a line with no percentages.
  std::string warned = " 75 90";
  int partialAgo = 8;  // -1: whole
  // 500 * 1024 KB. 0 stands for a plan without a quota.
  long quota = 512000;
  long used = 468976;
  long left = 43024;
  // The quota less the allowance line's 450000, over the 21 days left with today included: 62000 /
  // 21 = 2952, rounded down.
  long today = 2952;
};

// As the program writes it, with a line of a later version at its end.
std::string PlanFileText(sys_days today, const Plan& plan) {
  // The file marks a whole cycle with "-" where a partial one has the date of its first counted
  // day.
  const std::string partial = plan.partialAgo < 0 ? "-" : DateText(today - days(plan.partialAgo));
  // Some figures stay fixed whatever the row says: cycleday 14, the agreed totals and the
  // allowance's 450000. A row with another `today` therefore shows that the commands report the
  // file's own line. The unknown last line has to be passed over without an error.
  return "wenlox-plan 1\ncycleday 14\ncycle " + DateText(today - days(plan.startAgo)) + " " +
         DateText(today + days(plan.endAhead)) + "\ncounted " + std::to_string(plan.in) + " " +
         std::to_string(plan.out) + "\nadjustment " + std::to_string(plan.adjustment) + "\nwarned" +
         plan.warned + "\npartial " + partial + "\nagreed 980 120\nallowance " + DateText(today) +
         " 450000\nquota " + std::to_string(plan.quota) + " 0\nused " + std::to_string(plan.used) +
         "\nleft " + std::to_string(plan.left) + "\ntoday " + std::to_string(plan.today) +
         "\na line of a later version\n";
}

// Reads the date itself. A test that also expects dates in the output calls PlanFileText with its
// own `today`, so that file and expectation come from one reading of the clock.
void WritePlan(const WenloxProcess& home, const Plan& plan) {
  harness::WriteFile(home.DevicePath(kPlanFile), PlanFileText(tests::LocalToday(), plan));
}

// Uses EXPECT and not ASSERT, since ASSERT can only return from a function without a value. After
// a failure the caller goes on with whatever was parsed.
nlohmann::json StatusJson(const WenloxProcess& home) {
  const WenloxProcess::Finished run = home.Run(WENLOX_BINARY, {"--status", "--json"}, kLimit);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  // The last argument turns exceptions off: text that is not JSON gives a discarded value, which
  // the next check reports together with the output.
  nlohmann::json status = nlohmann::json::parse(run.output, nullptr, false);
  EXPECT_FALSE(status.is_discarded()) << "not JSON:\n" << run.output;
  return status;
}

// The plan object: the file's cycle, its figures in KB, the percentages
// warned and the correction; the partial cycle's first counted day.
TEST(PlanStatus, JsonTellsThePlanFilesFigures) {
  // No counter file is written here, and --status still has to exit with 0.
  WenloxProcess home;
  WriteSettings(home, kPlanOf500Mb);
  const sys_days today = tests::LocalToday();
  harness::WriteFile(home.DevicePath(kPlanFile), PlanFileText(today, Plan{}));
  // The whole object is compared, so a missing or an additional key fails as well. {75, 90}
  // becomes an array because its first element is not a string; a list of pairs that begin with
  // strings becomes an object.
  const nlohmann::json expected{
      {"cycle_start", DateText(today - days(10))},
      {"cycle_end", DateText(today + days(20))},
      {"partial", DateText(today - days(8))},
      {"in_kb", 460000},
      {"out_kb", 10000},
      {"used_kb", 468976},
      {"quota_kb", 512000},
      {"left_kb", 43024},
      {"allowance_today_kb", 2952},
      {"warned", {75, 90}},
      {"adjustment_kb", -1024},
  };
  EXPECT_EQ(StatusJson(home)["plan"], expected);
}

// Without a quota there is nothing left nor allowed, which is not 0; a
// whole cycle is not partial.
TEST(PlanStatus, JsonOfAPlanWithoutAQuota) {
  WenloxProcess home;
  WriteSettings(home, kCycleDayAlone);
  // With the correction at 0, used is in plus out: 460000 + 10000 = 470000. The file still holds 0
  // for quota, left and today, and the command has to turn these into null.
  WritePlan(home, Plan{.adjustment = 0,
                       .warned = "",
                       .partialAgo = -1,
                       .quota = 0,
                       .used = 470000,
                       .left = 0,
                       .today = 0});
  const nlohmann::json plan = StatusJson(home)["plan"];
  EXPECT_TRUE(plan["partial"].is_null()) << plan;
  EXPECT_EQ(plan["used_kb"], 470000);
  EXPECT_TRUE(plan["quota_kb"].is_null()) << plan;
  EXPECT_TRUE(plan["left_kb"].is_null()) << plan;
  EXPECT_TRUE(plan["allowance_today_kb"].is_null()) << plan;
  // An empty array and not null, so that a reader can loop over it without a check. A bare {}
  // would compare with null here.
  EXPECT_EQ(plan["warned"], nlohmann::json::array());
  EXPECT_EQ(plan["adjustment_kb"], 0);
}

// Rows are built when the tests are registered, before any test has read the date, so their text
// carries placeholders that WithDates fills in while the test runs.
struct TextCase {
  const char* name;
  const char* settings;
  Plan plan;
  std::vector<std::string> block;  // its dates: "START", "END" and "PARTIAL"
  friend void PrintTo(const TextCase& row, std::ostream* out) { *out << row.name; }
};

// Takes `today` from the caller, so that the expected dates are the ones written to the plan file.
std::string WithDates(std::string line, sys_days today, const Plan& plan) {
  // For a whole cycle partialAgo is -1 and this last date would be tomorrow. It does no harm,
  // because the blocks of those rows do not contain PARTIAL.
  const std::pair<const char*, sys_days> dates[] = {{"START", today - days(plan.startAgo)},
                                                    {"END", today + days(plan.endAhead)},
                                                    {"PARTIAL", today - days(plan.partialAgo)}};
  for (const auto& [name, day] : dates) {
    const std::size_t at = line.find(name);
    // Replaces the first place only, which is enough as a line has each name at most once. The
    // search minds case, so the words "partial since" stay.
    if (at != std::string::npos) line.replace(at, std::string(name).size(), DateText(day));
  }
  return line;
}

class PlanText : public testing::TestWithParam<TextCase> {};

// The block stands after the counters, before what the running copy tells,
// in the display's units.
TEST_P(PlanText, FollowsTheCounters) {
  WenloxProcess home;
  const TextCase& row = GetParam();
  WriteSettings(home, row.settings);
  harness::WriteFile(home.DevicePath(kCounterFile), kCounters);
  const sys_days today = tests::LocalToday();
  harness::WriteFile(home.DevicePath(kPlanFile), PlanFileText(today, row.plan));
  const WenloxProcess::Finished run = home.Run(WENLOX_BINARY, {"--status"}, kLimit);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  // All the lines are compared in order, so a missing, additional or misplaced line fails. No copy
  // is started in this test, hence the last line.
  std::vector<std::string> expected{
      "Counters of 2008-12-27 (" + home.DevicePath(kCounterFile) + "):",
      "                   in        out        all",
      "  day             12k         3k        15k",
      "  month          450k        61k       511k",
      "  total          980k       120k      1.07m",
  };
  for (const std::string& line : row.block) expected.push_back(WithDates(line, today, row.plan));
  expected.push_back("No copy of Wenlox runs.");
  EXPECT_EQ(harness::Lines(run.output), expected) << run.output;
}

// Sizes are KB / 1024 to two places: 460000 gives 449.22m and 468976 gives 457.98m. Percentages
// are cut, not rounded: 468976 of 512000 is 91.6 and shows as 91%, 1012 of 512000 shows as 0%. The
// change to m comes before 1024 KB, as 1012 shows as 0.99m while the counters' 980 stays 980k.
// Without a quota the lines for what is left and what was warned are gone.
INSTANTIATE_TEST_SUITE_P(
    Plans, PlanText,
    testing::Values(TextCase{"partial warned and corrected",
                             kPlanOf500Mb,
                             Plan{},
                             {"Data plan, cycle START to END, partial since PARTIAL:",
                              "  counted  449.22m in, 9.77m out",
                              "  used     457.98m of 500.00m (91%), adjusted by -1.00m",
                              "  left     42.02m, 2.88m allowed today", "  warned   at 75%, 90%"}},
                    TextCase{"whole and not warned yet",
                             kPlanOf500Mb,
                             Plan{.in = 400,
                                  .out = 100,
                                  .adjustment = 512,
                                  .warned = "",
                                  .partialAgo = -1,
                                  .used = 1012,
                                  .left = 510988,
                                  .today = 24332},
                             {"Data plan, cycle START to END:", "  counted  400k in, 100k out",
                              "  used     0.99m of 500.00m (0%), adjusted by +512k",
                              "  left     499.01m, 23.76m allowed today", "  warned   not yet"}},
                    TextCase{"without a quota",
                             kCycleDayAlone,
                             Plan{.adjustment = 0,
                                  .warned = "",
                                  .partialAgo = -1,
                                  .quota = 0,
                                  .used = 470000,
                                  .left = 0,
                                  .today = 0},
                             {"Data plan, cycle START to END:", "  counted  449.22m in, 9.77m out",
                              "  used     458.98m, no quota"}}),
    tests::RowName{});

// No plan: the settings set neither a cycle day nor a quota (a plan file
// left from before changes nothing), or the program has not written its
// plan file yet.
TEST(PlanStatus, WithoutAPlanThereIsNone) {
  struct Case {
    const char* name;
    const char* settings;
    bool planFile;
  };
  // The second and third rows put a full plan file beside settings without a plan: the settings
  // decide, and the file alone must not bring a plan back.
  for (const Case& item :
       {Case{"no settings, no plan file", "", false}, Case{"a plan file, no plan set", "", true},
        Case{"a plan file, the plan set off", kNoPlan, true},
        Case{"a plan set, no plan file yet", kPlanOf500Mb, false}}) {
    SCOPED_TRACE(item.name);
    WenloxProcess home;
    WriteSettings(home, item.settings);
    harness::WriteFile(home.DevicePath(kCounterFile), kCounters);
    if (item.planFile) WritePlan(home, Plan{});
    const nlohmann::json status = StatusJson(home);
    // Has to stop the test when the key is missing: operator[] on a const object is undefined for
    // a key that is not there. It also tells a null plan from an absent one.
    ASSERT_TRUE(status.contains("plan")) << status;
    EXPECT_TRUE(status["plan"].is_null()) << status["plan"];
    const WenloxProcess::Finished text = home.Run(WENLOX_BINARY, {"--status"}, kLimit);
    EXPECT_EQ(text.exitCode, 0) << text.errors;
    EXPECT_EQ(text.output.find("Data plan"), std::string::npos) << text.output;
  }
}

// `percent` is text, passed on as typed, so that a row can test leading zeros. `plan` is not used
// when `planFile` is false.
struct AlertCase {
  const char* name;
  const char* settings;
  bool planFile;
  Plan plan;
  std::string percent;
  int exitCode;
  friend void PrintTo(const AlertCase& row, std::ostream* out) { *out << row.name; }
};

// With a quota of 1000 KB one percent is 10 KB, so the limits fall on round numbers. The settings
// of these rows say 500 MB and in and out keep their defaults, so the expected codes hold only if
// the command goes by the file's quota and used lines. What is left stops at 0 when more than the
// quota is used.
Plan OfAThousand(long used) {
  return Plan{.quota = 1000, .used = used, .left = used < 1000 ? 1000 - used : 0, .today = 0};
}

// TEST_P's tests run in a suite named Uses/Alert, so the plain TEST(Alert, ...) further down can
// share the name without mixing two fixtures in one suite.
class Alert : public testing::TestWithParam<AlertCase> {};

// 1 at or above the percentage of the quota, 0 below, 3 without a quota;
// nothing printed, so that a script tests the code alone.
TEST_P(Alert, ExitsWithWhetherTheUseReachedIt) {
  WenloxProcess home;
  const AlertCase& row = GetParam();
  WriteSettings(home, row.settings);
  if (row.planFile) WritePlan(home, row.plan);
  const WenloxProcess::Finished run = home.Run(WENLOX_BINARY, {"--alert", row.percent}, kLimit);
  EXPECT_EQ(run.exitCode, row.exitCode) << run.errors;
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.errors, "");
}

// Reached means used * 100 >= percent * quota, with no rounding first: 468976 * 100 = 46897600 is
// above 91 * 512000 = 46592000 and below 92 * 512000 = 47104000. A cycle that does not contain
// today counts as nothing used, though its file says 950 of 1000; its last day still counts. A
// missing file with a quota set is also nothing used and gives 0, whereas settings without a quota
// give 3 whatever the file holds.
INSTANTIATE_TEST_SUITE_P(
    Uses, Alert,
    testing::Values(
        AlertCase{"below", kPlanOf500Mb, true, OfAThousand(899), "90", 0},
        AlertCase{"at", kPlanOf500Mb, true, OfAThousand(900), "90", 1},
        AlertCase{"above", kPlanOf500Mb, true, OfAThousand(950), "90", 1},
        AlertCase{"the fixture's 91 percent", kPlanOf500Mb, true, Plan{}, "91", 1},
        AlertCase{"below the fixture's 92 percent", kPlanOf500Mb, true, Plan{}, "92", 0},
        AlertCase{"beyond the quota, at 110 percent", kPlanOf500Mb, true, OfAThousand(1100), "110",
                  1},
        AlertCase{"beyond the quota, below 111 percent", kPlanOf500Mb, true, OfAThousand(1100),
                  "111", 0},
        AlertCase{"1 percent", kPlanOf500Mb, true, OfAThousand(10), "1", 1},
        AlertCase{"1000 percent", kPlanOf500Mb, true, OfAThousand(9999), "1000", 0},
        AlertCase{"leading zeros", kPlanOf500Mb, true, OfAThousand(900), "090", 1},
        AlertCase{"nothing used yet", kPlanOf500Mb, true, OfAThousand(0), "1", 0},
        AlertCase{"no plan file yet: nothing used", kPlanOf500Mb, false, Plan{}, "1", 0},
        AlertCase{"a cycle that has ended: nothing used in this one", kPlanOf500Mb, true,
                  Plan{.startAgo = 40, .endAhead = -10, .quota = 1000, .used = 950, .left = 50},
                  "1", 0},
        AlertCase{"a cycle that has not begun (the clock set back)", kPlanOf500Mb, true,
                  Plan{.startAgo = -5, .endAhead = 35, .quota = 1000, .used = 950, .left = 50}, "1",
                  0},
        AlertCase{"a cycle ending today", kPlanOf500Mb, true,
                  Plan{.startAgo = 30, .endAhead = 0, .quota = 1000, .used = 950, .left = 50}, "90",
                  1},
        AlertCase{"a plan without a quota", kCycleDayAlone, true,
                  Plan{.quota = 0, .used = 950, .left = 0}, "1", 3},
        AlertCase{"no plan set, no plan file", "", false, Plan{}, "90", 3},
        AlertCase{"no plan set, a plan file left", kNoPlan, true, OfAThousand(950), "90", 3},
        AlertCase{"a cycle day alone, no plan file yet", kCycleDayAlone, false, Plan{}, "90", 3}),
    tests::RowName{});

// A script that tests the code as the README shows it.
TEST(Alert, AShellCommandAfterItRunsOnlyWhenReached) {
  WenloxProcess home;
  WriteSettings(home, kPlanOf500Mb);
  const std::string marker = home.home() + "/reached";
  // The two sides of 90% of 1000 KB: 899 must not run the command after ||, 900 must.
  for (const auto& [used, reached] : {std::pair{899L, false}, std::pair{900L, true}}) {
    SCOPED_TRACE(used);
    // Clears the marker of an earlier round, so that the check below sees only this round's
    // command. Removing a file that is not there is no error.
    std::filesystem::remove(marker);
    WritePlan(home, OfAThousand(used));
    // sh -c gives the arguments after the command text to $0 and $1, so the two paths need no
    // quoting inside it. || runs touch after any code but 0, which takes in 3 and 4 as well as 1.
    home.Run("/bin/sh", {"-c", "\"$0\" --alert 90 || touch \"$1\"", WENLOX_BINARY, marker}, kLimit);
    EXPECT_EQ(std::filesystem::exists(marker), reached);
  }
}

struct UnreadableCase {
  const char* name;
  // A plain function pointer, so the rows' lambdas cannot capture anything; they get the path as
  // their argument.
  void (*arrange)(const std::string& planFile);
  std::string before;  // the message: "wenlox: " before, the path, after
  std::string after;
  friend void PrintTo(const UnreadableCase& row, std::ostream* out) { *out << row.name; }
};

class UnreadablePlanFile : public testing::TestWithParam<UnreadableCase> {};

// A plan file that is there and cannot be read, or is damaged, fails
// --status and --metrics as a counter file does, and --alert with 4: it
// cannot tell. Standard error says why.
TEST_P(UnreadablePlanFile, FailsAndSaysWhy) {
  WenloxProcess home;
  WriteSettings(home, kPlanOf500Mb);
  const std::string planFile = home.DevicePath(kPlanFile);
  // The arranging functions need the parent folder: create_directory makes one level only and
  // fails without it.
  std::filesystem::create_directories(std::filesystem::path(planFile).parent_path());
  GetParam().arrange(planFile);
  // --alert needs a code of its own, because its 1 already means that the percentage was reached.
  const std::pair<std::vector<std::string>, int> commands[] = {
      {{"--status"}, 1}, {{"--status", "--json"}, 1}, {{"--metrics"}, 1}, {{"--alert", "90"}, 4}};
  for (const auto& [arguments, exitCode] : commands) {
    SCOPED_TRACE(arguments.back());
    const WenloxProcess::Finished run = home.Run(WENLOX_BINARY, arguments, kLimit);
    EXPECT_EQ(run.exitCode, exitCode) << run.errors;
    // The failure has to come before anything is printed, so that a reader of standard output
    // never takes half a report for a whole one.
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "wenlox: " + GetParam().before + planFile + GetParam().after + "\n");
  }
}

// Damage is told with the path first, hence the empty `before`; a failed read puts its words in
// front of the path and the system's reason after it.
INSTANTIATE_TEST_SUITE_P(
    Files, UnreadablePlanFile,
    testing::Values(
        UnreadableCase{
            "another kind of file",
            [](const std::string& file) { harness::WriteFile(file, "wenlox-history 1\nused 5\n"); },
            "", " is damaged: its first line is not \"wenlox-plan <version>\""},
        UnreadableCase{"a folder in its place",
                       [](const std::string& file) { std::filesystem::create_directory(file); },
                       "cannot read ", ": Is a directory"}),
    tests::RowName{});

// The samples of the exposition whose names begin with `prefix`.
std::map<std::string, std::string> Samples(const std::string& exposition,
                                           const std::string& prefix) {
  std::map<std::string, std::string> samples;
  for (const std::string& line : harness::Lines(exposition)) {
    // The HELP and TYPE lines begin with "#" and are left out here, so the test looks for them by
    // itself.
    if (!line.starts_with(prefix)) continue;
    // The value is what follows the last blank; everything before it is the sample's name.
    const std::size_t blank = line.rfind(' ');
    samples.emplace(line.substr(0, blank), line.substr(blank + 1));
  }
  return samples;
}

struct MetricsCase {
  const char* name;
  const char* settings;
  bool planFile;
  Plan plan;
  std::map<std::string, long> kilobytes;  // by metric; those absent are not there
  friend void PrintTo(const MetricsCase& row, std::ostream* out) { *out << row.name; }
};

class PlanMetrics : public testing::TestWithParam<MetricsCase> {};

// The plan's gauges in bytes, each with its help and type, while there is
// a plan; the quota and what is left only with a quota.
TEST_P(PlanMetrics, InBytes) {
  WenloxProcess home;
  const MetricsCase& row = GetParam();
  WriteSettings(home, row.settings);
  if (row.planFile) WritePlan(home, row.plan);
  const WenloxProcess::Finished run = home.Run(WENLOX_BINARY, {"--metrics"}, kLimit);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  std::map<std::string, std::string> expected;
  for (const auto& [name, kilobytes] : row.kilobytes) {
    // The exact digits are compared, so a gauge printed with an exponent or a fraction would fail:
    // 468976 KB is 480231424.
    expected[name] = std::to_string(kilobytes * kKilobyte);
    // The line break in front makes sure that the comment starts a line, which also means that the
    // plan's gauges cannot open the output.
    EXPECT_NE(run.output.find("\n# HELP " + name + " "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\n# TYPE " + name + " gauge\n"), std::string::npos) << run.output;
  }
  // Compares the whole map, so a plan gauge that the row does not name fails the test.
  EXPECT_EQ(Samples(run.output, "wenlox_plan_"), expected) << run.output;
  if (row.kilobytes.empty()) {
    // Samples sees no comment lines; this makes sure that no HELP or TYPE line is left behind
    // without its sample.
    EXPECT_EQ(run.output.find("wenlox_plan_"), std::string::npos) << run.output;
  }
}

// After its end a cycle's use is 0 and the whole quota is left, although the file still says
// 468976 used and 43024 left. With a plan set but no file yet there are no gauges at all, unlike
// --alert, which then takes the use as 0.
INSTANTIATE_TEST_SUITE_P(
    Plans, PlanMetrics,
    testing::Values(MetricsCase{"the fixture",
                                kPlanOf500Mb,
                                true,
                                Plan{},
                                {{"wenlox_plan_used_bytes", 468976},
                                 {"wenlox_plan_quota_bytes", 512000},
                                 {"wenlox_plan_left_bytes", 43024}}},
                    MetricsCase{"without a quota",
                                kCycleDayAlone,
                                true,
                                Plan{.quota = 0, .used = 470000, .left = 0},
                                {{"wenlox_plan_used_bytes", 470000}}},
                    MetricsCase{"a cycle that has ended",
                                kPlanOf500Mb,
                                true,
                                Plan{.startAgo = 40, .endAhead = -10},
                                {{"wenlox_plan_used_bytes", 0},
                                 {"wenlox_plan_quota_bytes", 512000},
                                 {"wenlox_plan_left_bytes", 512000}}},
                    MetricsCase{"no plan set, a plan file left", kNoPlan, true, Plan{}, {}},
                    MetricsCase{"a plan set, no plan file yet", kPlanOf500Mb, false, Plan{}, {}}),
    tests::RowName{});

// What a running copy writes is what the commands tell: a quota of 1 MB in
// the calendar month, of which the counter file's month holds 511 KB.
TEST(PlanStatus, TellsWhatTheRunningCopyWrote) {
  WenloxProcess wenlox;
  const sys_days today = tests::LocalToday();
  // No cycle day is set, so the cycle is the calendar month, and the quota of 1 MB is 1024 KB.
  WriteSettings(wenlox, "\"connection\"=\"no-such-link\"\n\"quota\"=dword:00000001\n");
  harness::WriteFile(wenlox.DevicePath(kCounterFile),
                     "12 3 450 61 980 120 " + std::to_string(tests::DayStampOf(today)));
  // From here on the copy runs beside the commands, which read the files it writes.
  wenlox.Start(WENLOX_BINARY, {{"WENLOX_TEST_TIMER_MS", "20"}});
  ASSERT_TRUE(wenlox.WaitUntilPublished(kLimit)) << wenlox.ErrorOutput();
  // Being published does not mean that the plan file is there yet, and without the file --status
  // would tell a null plan.
  ASSERT_TRUE(
      harness::WaitUntil([&] { return std::filesystem::exists(wenlox.DevicePath(kPlanFile)); },
                         std::chrono::seconds(5)))
      << wenlox.ErrorOutput();
  const nlohmann::json plan = StatusJson(wenlox)["plan"];
  // 511 of 1024 KB is 49.9%: 51100 is below 50 * 1024 = 51200 and above 49 * 1024 = 50176, so 50
  // is not reached and 49 is.
  const int below = wenlox.Run(WENLOX_BINARY, {"--alert", "50"}, kLimit).exitCode;
  const int reached = wenlox.Run(WENLOX_BINARY, {"--alert", "49"}, kLimit).exitCode;
  const std::map<std::string, std::string> samples =
      Samples(wenlox.Run(WENLOX_BINARY, {"--metrics"}, kLimit).output, "wenlox_plan_");
  // Stands after the last command and before the expectations: those are built from `today`, and a
  // new day could change the allowance or even the month.
  if (tests::LocalToday() != today) GTEST_SKIP() << "midnight passed during the test";
  const std::chrono::year_month month = tests::MonthOf(today);
  const sys_days last{month / std::chrono::last};
  // Today counts as a day left, so this is at least 1 and the division below is sound. On the 10th
  // of a month of 30 days it is 21, and the allowance is 513 / 21 = 24 KB, rounded down.
  const long daysLeft = (last - today).count() + 1;
  const nlohmann::json expected{
      {"cycle_start", DateText(sys_days{month / 1})},
      {"cycle_end", DateText(last)},
      {"partial", nullptr},
      {"in_kb", 450},
      {"out_kb", 61},
      {"used_kb", 511},
      {"quota_kb", 1024},
      {"left_kb", 513},
      {"allowance_today_kb", 513 / daysLeft},
      {"warned", nlohmann::json::array()},
      {"adjustment_kb", 0},
  };
  EXPECT_EQ(plan, expected) << harness::ReadFile(wenlox.DevicePath(kPlanFile));
  EXPECT_EQ(below, 0);
  EXPECT_EQ(reached, 1);
  EXPECT_EQ(samples, (std::map<std::string, std::string>{
                         {"wenlox_plan_used_bytes", std::to_string(511 * kKilobyte)},
                         {"wenlox_plan_quota_bytes", std::to_string(1024 * kKilobyte)},
                         {"wenlox_plan_left_bytes", std::to_string(513 * kKilobyte)}}));
  // The copy has to end by itself on SIGTERM with code 0, not be killed by the signal.
  kill(wenlox.pid(), SIGTERM);
  EXPECT_EQ(wenlox.WaitForExit(kLimit), 0);
}

}  // namespace
