// `wenlox --metrics` of the real program: the counters in the Prometheus
// text format, in bytes, with the running copy's session and target; what
// promtool says of it; and its exit codes, those of --status.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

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

constexpr std::chrono::seconds kLimit(10);
constexpr char kCounterFile[] = "Windows/info.tm";
constexpr long kKilobyte = 1024;

// The target's value, then `values` ("\"quota\"=dword:00000001\n").
void WriteTarget(const WenloxProcess& home, const std::string& value,
                 const std::string& values = "") {
  harness::WriteFile(
      home.home() + "/.config/wenlox/registry.reg",
      "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\n\"connection\"=" + value + "\n" + values);
}

// The samples of the exposition, by name and labels as written.
std::map<std::string, std::string> Samples(const std::string& exposition) {
  std::map<std::string, std::string> samples;
  for (const std::string& line : harness::Lines(exposition)) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t blank = line.rfind(' ');
    EXPECT_NE(blank, std::string::npos) << line;
    if (blank == std::string::npos) continue;
    EXPECT_TRUE(samples.emplace(line.substr(0, blank), line.substr(blank + 1)).second)
        << "twice: " << line;
  }
  return samples;
}

struct PeriodCase {
  const char* name;
  int stamp;  // 0: today's
  long dayIn, dayOut, monthIn, monthOut;
  friend void PrintTo(const PeriodCase& row, std::ostream* out) { *out << row.name; }
};

class Metrics : public testing::TestWithParam<PeriodCase> {};

// The counter file's figures times 1024; the day and month only while
// they are today's and this month's, as the program would start them
// again; without a running copy offline, the target from the settings.
TEST_P(Metrics, TheCountersInBytes) {
  WenloxProcess home;
  const PeriodCase& row = GetParam();
  const int stamp = row.stamp != 0 ? row.stamp : tests::DayStampOf(tests::LocalToday());
  harness::WriteFile(home.DevicePath(kCounterFile),
                     "12 3 450 61 980 120 " + std::to_string(stamp) + " 5 6");
  WriteTarget(home, "\"wlan9\"");
  const WenloxProcess::Finished run = home.Run(WENLOX_BINARY, {"--metrics"}, kLimit);
  if (row.stamp == 0 && tests::DayStampOf(tests::LocalToday()) != stamp)
    GTEST_SKIP() << "midnight passed during the run";
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  const std::map<std::string, std::string> expected{
      {"wenlox_period_bytes{period=\"day\",direction=\"in\"}",
       std::to_string(row.dayIn * kKilobyte)},
      {"wenlox_period_bytes{period=\"day\",direction=\"out\"}",
       std::to_string(row.dayOut * kKilobyte)},
      {"wenlox_period_bytes{period=\"month\",direction=\"in\"}",
       std::to_string(row.monthIn * kKilobyte)},
      {"wenlox_period_bytes{period=\"month\",direction=\"out\"}",
       std::to_string(row.monthOut * kKilobyte)},
      {"wenlox_bytes_total{direction=\"in\"}", std::to_string(980 * kKilobyte)},
      {"wenlox_bytes_total{direction=\"out\"}", std::to_string(120 * kKilobyte)},
      {"wenlox_online", "0"},
      {"wenlox_session_bytes{direction=\"in\"}", "0"},
      {"wenlox_session_bytes{direction=\"out\"}", "0"},
      {"wenlox_info{version=\"2.2\",target=\"wlan9\"}", "1"},
  };
  EXPECT_EQ(Samples(run.output), expected) << run.output;
  for (const char* family :
       {"wenlox_period_bytes gauge", "wenlox_bytes_total counter", "wenlox_online gauge",
        "wenlox_session_bytes gauge", "wenlox_info gauge"}) {
    EXPECT_NE(run.output.find(std::string("\n# TYPE ") + family + "\n"), std::string::npos)
        << family << " in\n"
        << run.output;
  }
}

INSTANTIATE_TEST_SUITE_P(CounterFiles, Metrics,
                         testing::Values(PeriodCase{"of today", 0, 12, 3, 450, 61},
                                         PeriodCase{"of a day long past", 8627, 0, 0, 0, 0}),
                         tests::RowName{});

TEST(Metrics, WithoutACounterFileEverythingIsZero) {
  WenloxProcess home;
  const WenloxProcess::Finished run = home.Run(WENLOX_BINARY, {"--metrics"}, kLimit);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  const std::map<std::string, std::string> samples = Samples(run.output);
  EXPECT_EQ(samples.at("wenlox_bytes_total{direction=\"in\"}"), "0");
  EXPECT_EQ(samples.at("wenlox_period_bytes{period=\"month\",direction=\"out\"}"), "0");
  EXPECT_EQ(samples.at("wenlox_info{version=\"2.2\",target=\"\"}"), "1") << "no target set";
}

// A counter file that cannot be read fails as --status does.
TEST(Metrics, ACounterFileThatCannotBeReadFails) {
  WenloxProcess home;
  std::filesystem::create_directories(home.DevicePath(kCounterFile));
  const WenloxProcess::Finished run = home.Run(WENLOX_BINARY, {"--metrics"}, kLimit);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.errors,
            "wenlox: cannot read " + home.DevicePath(kCounterFile) + ": Is a directory\n");
}

// A running copy that watches the loopback interface, which is up
// wherever the test runs: online, with its session's bytes and its target.
TEST(Metrics, TellTheRunningCopysSession) {
  WenloxProcess wenlox;
  WriteTarget(wenlox, "\"lo\"");
  wenlox.Start(WENLOX_BINARY, {});
  ASSERT_TRUE(wenlox.WaitUntilPublished(kLimit)) << wenlox.ErrorOutput();
  // The copy reads its link every 10 seconds: ask until both commands saw
  // the same reading.
  std::map<std::string, std::string> samples;
  nlohmann::json session;
  ASSERT_TRUE(harness::WaitUntil(
      [&] {
        samples = Samples(wenlox.Run(WENLOX_BINARY, {"--metrics"}, kLimit).output);
        session =
            nlohmann::json::parse(wenlox.Run(WENLOX_BINARY, {"--status", "--json"}, kLimit).output,
                                  nullptr, false)["running"]["session"];
        return session.is_object() && samples["wenlox_session_bytes{direction=\"in\"}"] ==
                                          std::to_string(session["in_bytes"].get<long>());
      },
      std::chrono::seconds(8)))
      << "metrics: " << samples["wenlox_session_bytes{direction=\"in\"}"]
      << ", status: " << session;
  EXPECT_EQ(samples["wenlox_online"], "1");
  EXPECT_EQ(samples["wenlox_session_bytes{direction=\"out\"}"],
            std::to_string(session["out_bytes"].get<long>()));
  EXPECT_EQ(samples.count("wenlox_info{version=\"2.2\",target=\"lo\"}"), 1u);
  kill(wenlox.pid(), SIGTERM);
  EXPECT_EQ(wenlox.WaitForExit(kLimit), 0);
}

// A label's value escapes the backslash, the double quote and the line
// end: a target set by hand can hold all three ("a\"b\\c", a line end, "d";
// UTF-16 in the registry's hex form).
constexpr char kOddTarget[] = "hex:61,00,22,00,62,00,5c,00,63,00,0a,00,64,00,00,00";
constexpr char kOddTargetLabel[] = "target=\"a\\\"b\\\\c\\nd\"";

TEST(Metrics, LabelValuesAreEscaped) {
  WenloxProcess home;
  WriteTarget(home, kOddTarget);
  const WenloxProcess::Finished run = home.Run(WENLOX_BINARY, {"--metrics"}, kLimit);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_NE(
      run.output.find(std::string("\nwenlox_info{version=\"2.2\",") + kOddTargetLabel + "} 1\n"),
      std::string::npos)
      << run.output;
}

// promtool is in Debian's package prometheus, which the test command
// installs where it can.
std::string Promtool() {
  for (const char* candidate : {"/usr/bin/promtool", "/usr/local/bin/promtool"}) {
    if (access(candidate, X_OK) == 0) return candidate;
  }
  return "";
}

// What promtool says of the exposition, with its exit code.
WenloxProcess::Finished CheckedByPromtool(const WenloxProcess& home, const std::string& promtool,
                                          const std::string& exposition) {
  const std::string file = home.home() + "/metrics.prom";
  harness::WriteFile(file, exposition);
  return home.Run("/bin/sh", {"-c", "exec \"$0\" check metrics < \"$1\"", promtool, file}, kLimit);
}

TEST(Metrics, PassPromtoolsCheck) {
  const std::string promtool = Promtool();
  if (promtool.empty()) {
    GTEST_SKIP() << "promtool is not installed (Debian's package prometheus; scripts/test.sh "
                    "installs it where it can): the metrics were not checked by it";
  }
  WenloxProcess wenlox;
  harness::WriteFile(
      wenlox.DevicePath(kCounterFile),
      "12 3 450 61 980 120 " + std::to_string(tests::DayStampOf(tests::LocalToday())));
  // With a data plan of 1 MB, 900 KB of it used in a cycle of today alone.
  const std::string today = tests::DateText(tests::LocalToday());
  WriteTarget(wenlox, kOddTarget, "\"quota\"=dword:00000001\n");
  harness::WriteFile(
      wenlox.DevicePath("Windows/plan.txt"),
      "wenlox-plan 1\ncycle " + today + " " + today + "\nquota 1024 0\nused 900\nleft 124\n");
  const WenloxProcess::Finished offline = wenlox.Run(WENLOX_BINARY, {"--metrics"}, kLimit);
  ASSERT_EQ(offline.exitCode, 0) << offline.errors;
  ASSERT_NE(offline.output.find("\nwenlox_plan_left_bytes "), std::string::npos) << offline.output;
  const WenloxProcess::Finished offlineCheck = CheckedByPromtool(wenlox, promtool, offline.output);
  EXPECT_EQ(offlineCheck.exitCode, 0) << offlineCheck.output << offlineCheck.errors;
  EXPECT_EQ(offlineCheck.output + offlineCheck.errors, "") << offline.output;

  WriteTarget(wenlox, "\"lo\"");
  wenlox.Start(WENLOX_BINARY, {});
  ASSERT_TRUE(wenlox.WaitUntilPublished(kLimit)) << wenlox.ErrorOutput();
  const WenloxProcess::Finished online = wenlox.Run(WENLOX_BINARY, {"--metrics"}, kLimit);
  ASSERT_EQ(online.exitCode, 0) << online.errors;
  ASSERT_NE(online.output.find("\nwenlox_online 1\n"), std::string::npos) << online.output;
  const WenloxProcess::Finished onlineCheck = CheckedByPromtool(wenlox, promtool, online.output);
  EXPECT_EQ(onlineCheck.exitCode, 0) << onlineCheck.output << onlineCheck.errors;
  EXPECT_EQ(onlineCheck.output + onlineCheck.errors, "") << online.output;
  kill(wenlox.pid(), SIGTERM);
  EXPECT_EQ(wenlox.WaitForExit(kLimit), 0);
}

}  // namespace
