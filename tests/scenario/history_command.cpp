// `wenlox --history` of the real program: the closed days and months of
// the history file with today (this month) from the counter file, as a
// table with bars, as JSON and as CSV; a day the history does not have is
// listed with no figures, never as 0; it works whether a copy runs or not,
// and fails only for a history file that cannot be read.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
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
using std::chrono::year_month;
using std::chrono::year_month_day;
using tests::DateText;
using tests::MonthOf;
using tests::MonthText;

constexpr std::chrono::seconds kLimit(10);
constexpr char kHistoryFile[] = "Windows/history.txt";
constexpr char kCounterFile[] = "Windows/info.tm";

// Day figures 12 and 3, month figures 450 and 61, as a running session
// leaves the file (two values more than the seven).
std::string CounterFileOf(sys_days day) {
  return "12 3 450 61 980 120 " + std::to_string(tests::DayStampOf(day)) + " 5 6";
}

// Runs wenlox with the files made for `today`; runs again with files made
// anew when midnight passed meanwhile, so that the files and the run agree
// on the day.
struct DatedRun {
  sys_days today;
  WenloxProcess::Finished run;
};
DatedRun RunOnOneDay(const WenloxProcess& home, const std::vector<std::string>& arguments,
                     const std::function<void(sys_days)>& makeFiles) {
  for (;;) {
    const sys_days today = tests::LocalToday();
    makeFiles(today);
    WenloxProcess::Finished run = home.Run(WENLOX_BINARY, arguments, kLimit);
    if (tests::LocalToday() == today) return DatedRun{today, run};
  }
}

// Closed days five, three, two and forty days ago, lines of a later
// version, and three months of which the middle one is missing.
std::string HistoryOf(sys_days today) {
  const year_month month = MonthOf(today);
  std::ostringstream history;
  history << "wenlox-history 1\n"
          << DateText(today - days(40)) << " 9 9\n"
          << MonthText(month - std::chrono::months(3)) << " 48210 5120\n"
          << DateText(today - days(5)) << " 100 10\n"
          << "something of a later version\n"
          << DateText(today - days(3)) << " 2000 500 a field of a later version\n"
          << DateText(today - days(2)) << " 7 0\n"
          << MonthText(month - std::chrono::months(1)) << " 3000 1000\n";
  return history.str();
}

void MakeFixture(const WenloxProcess& home, sys_days today) {
  harness::WriteFile(home.DevicePath(kHistoryFile), HistoryOf(today));
  harness::WriteFile(home.DevicePath(kCounterFile), CounterFileOf(today));
}

// A row as every form gives it: none for a day with no figures.
struct Row {
  std::string date;
  std::optional<std::pair<long, long>> figures;  // in, out
  bool current = false;
  bool operator==(const Row&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Row& row) {
    out << row.date << " ";
    if (row.figures) {
      out << row.figures->first << "/" << row.figures->second;
    } else {
      out << "none";
    }
    return out << (row.current ? " current" : "");
  }
};

std::vector<Row> RowsOfJson(const std::string& output, const char* list) {
  const nlohmann::json report = nlohmann::json::parse(output, nullptr, false);
  EXPECT_FALSE(report.is_discarded()) << "not JSON:\n" << output;
  if (report.is_discarded()) return {};
  EXPECT_EQ(report["version"], 1);
  std::vector<Row> rows;
  for (const nlohmann::json& item : report[list]) {
    Row row{item["date"], std::nullopt, item["current"]};
    if (!item["in_kb"].is_null()) {
      row.figures = {item["in_kb"].get<long>(), item["out_kb"].get<long>()};
      EXPECT_EQ(item["all_kb"].get<long>(), row.figures->first + row.figures->second);
    } else {
      EXPECT_TRUE(item["out_kb"].is_null() && item["all_kb"].is_null()) << item;
    }
    rows.push_back(row);
  }
  return rows;
}

std::vector<std::string> FieldsOf(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream stream(line);
  std::string field;
  while (std::getline(stream, field, ',')) fields.push_back(field);
  if (!line.empty() && line.back() == ',') fields.push_back("");
  return fields;
}

// CSV marks no row as current: the rows' dates tell today.
std::vector<Row> RowsOfCsv(const std::string& output) {
  const std::vector<std::string> lines = harness::Lines(output);
  EXPECT_FALSE(lines.empty());
  if (lines.empty()) return {};
  std::map<std::string, std::size_t> column;
  const std::vector<std::string> header = FieldsOf(lines[0]);
  for (std::size_t index = 0; index < header.size(); ++index) column[header[index]] = index;
  EXPECT_EQ(lines[0], "date,in_kb,out_kb,all_kb");
  std::vector<Row> rows;
  for (std::size_t index = 1; index < lines.size(); ++index) {
    const std::vector<std::string> fields = FieldsOf(lines[index]);
    EXPECT_EQ(fields.size(), header.size()) << lines[index];
    if (fields.size() != header.size()) continue;
    Row row{fields[column["date"]], std::nullopt, false};
    if (!fields[column["in_kb"]].empty()) {
      row.figures = {std::stol(fields[column["in_kb"]]), std::stol(fields[column["out_kb"]])};
      EXPECT_EQ(std::stol(fields[column["all_kb"]]), row.figures->first + row.figures->second);
    } else {
      EXPECT_EQ(fields[column["out_kb"]] + fields[column["all_kb"]], "") << lines[index];
    }
    rows.push_back(row);
  }
  return rows;
}

std::vector<Row> WithoutCurrent(std::vector<Row> rows) {
  for (Row& row : rows) row.current = false;
  return rows;
}

std::vector<Row> FixtureDays(sys_days today, int count) {
  const std::vector<Row> all{
      {DateText(today - days(5)), std::pair{100L, 10L}, false},
      {DateText(today - days(4)), std::nullopt, false},
      {DateText(today - days(3)), std::pair{2000L, 500L}, false},
      {DateText(today - days(2)), std::pair{7L, 0L}, false},
      {DateText(today - days(1)), std::nullopt, false},
      {DateText(today), std::pair{12L, 3L}, true},
  };
  const std::size_t kept = std::min(static_cast<std::size_t>(count), all.size());
  return std::vector<Row>(all.end() - static_cast<std::ptrdiff_t>(kept), all.end());
}

struct DaysCase {
  const char* name;
  std::vector<std::string> range;  // the options after --history
  int rows;                        // the last rows of FixtureDays
  bool fortyDaysAgo = false;       // and the day forty days ago before them
  friend void PrintTo(const DaysCase& row, std::ostream* out) { *out << row.name; }
};

class HistoryDays : public testing::TestWithParam<DaysCase> {};

// The last N days, today included: the range starts at the oldest day it
// knows, a day missing between is listed without figures, and JSON and CSV
// tell the same rows.
TEST_P(HistoryDays, JsonAndCsvListTheDaysOfTheRange) {
  WenloxProcess home;
  for (const char* form : {"--json", "--csv"}) {
    SCOPED_TRACE(form);
    std::vector<std::string> arguments{"--history"};
    arguments.insert(arguments.end(), GetParam().range.begin(), GetParam().range.end());
    arguments.push_back(form);
    const DatedRun dated =
        RunOnOneDay(home, arguments, [&](sys_days today) { MakeFixture(home, today); });
    EXPECT_EQ(dated.run.exitCode, 0) << dated.run.errors;
    EXPECT_EQ(dated.run.errors, "");
    std::vector<Row> expected;
    if (GetParam().fortyDaysAgo) {
      expected.push_back({DateText(dated.today - days(40)), std::pair{9L, 9L}, false});
      for (int ago = 39; ago > 5; --ago)
        expected.push_back({DateText(dated.today - days(ago)), std::nullopt, false});
    }
    for (const Row& row : FixtureDays(dated.today, GetParam().rows)) expected.push_back(row);
    if (std::string(form) == "--json") {
      EXPECT_EQ(RowsOfJson(dated.run.output, "days"), expected);
    } else {
      EXPECT_EQ(RowsOfCsv(dated.run.output), WithoutCurrent(expected));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, HistoryDays,
    testing::Values(DaysCase{"thirty by default, not the day forty days ago", {}, 6},
                    DaysCase{"seven days", {"--days", "7"}, 6},
                    DaysCase{"four days", {"--days", "4"}, 4},
                    DaysCase{"today alone", {"--days", "1"}, 1},
                    DaysCase{"forty days, the day forty days ago not yet", {"--days", "40"}, 6},
                    DaysCase{"forty-one days", {"--days", "41"}, 6, true},
                    DaysCase{"the most", {"--days", "400"}, 6, true}),
    tests::RowName{});

TEST(History, TheTableDrawsABarOfInAndOutScaledToTheLargestDay) {
  WenloxProcess home;
  const DatedRun dated = RunOnOneDay(home, {"--history", "--days", "6"},
                                     [&](sys_days today) { MakeFixture(home, today); });
  EXPECT_EQ(dated.run.exitCode, 0) << dated.run.errors;
  EXPECT_EQ(dated.run.errors, "");
  const sys_days today = dated.today;
  const std::string in = "█";
  const std::string out = "▒";
  std::string largest;
  for (int cell = 0; cell < 24; ++cell) largest += in;
  for (int cell = 0; cell < 6; ++cell) largest += out;
  const std::vector<std::string> expected{
      "Kilobytes by day (█ in, ▒ out; – not known):",
      "  date              in       out       all",
      "  " + DateText(today - days(5)) + "      100k       10k      110k  " + in,
      "  " + DateText(today - days(4)) + "         –         –         –",
      "  " + DateText(today - days(3)) + "     1.95m      500k     2.44m  " + largest,
      "  " + DateText(today - days(2)) + "        7k        0k        7k  " + in,
      "  " + DateText(today - days(1)) + "         –         –         –",
      "  " + DateText(today) + "*      12k        3k       15k  " + in,
      "* today, still counting",
  };
  EXPECT_EQ(harness::Lines(dated.run.output), expected) << dated.run.output;
}

// The closed months of the history, a month missing between them without
// figures, then this month from the counter file.
TEST(History, MonthsInEveryForm) {
  WenloxProcess home;
  const auto json = RunOnOneDay(home, {"--history", "--months", "--json"},
                                [&](sys_days today) { MakeFixture(home, today); });
  EXPECT_EQ(json.run.exitCode, 0) << json.run.errors;
  const year_month month = MonthOf(json.today);
  const std::vector<Row> expected{
      {MonthText(month - std::chrono::months(3)), std::pair{48210L, 5120L}, false},
      {MonthText(month - std::chrono::months(2)), std::nullopt, false},
      {MonthText(month - std::chrono::months(1)), std::pair{3000L, 1000L}, false},
      {MonthText(month), std::pair{450L, 61L}, true},
  };
  EXPECT_EQ(RowsOfJson(json.run.output, "months"), expected);

  const auto csv = RunOnOneDay(home, {"--history", "--months", "--csv"},
                               [&](sys_days today) { MakeFixture(home, today); });
  EXPECT_EQ(RowsOfCsv(csv.run.output), WithoutCurrent(expected));

  const auto table = RunOnOneDay(home, {"--history", "--months"},
                                 [&](sys_days today) { MakeFixture(home, today); });
  const std::vector<std::string> lines = harness::Lines(table.run.output);
  ASSERT_EQ(lines.size(), 7u) << table.run.output;
  EXPECT_EQ(lines[0], "Kilobytes by month (█ in, ▒ out; – not known):");
  EXPECT_EQ(lines[1], "  month             in       out       all");
  EXPECT_EQ(lines[3],
            "  " + MonthText(month - std::chrono::months(2)) + "            –         –         –");
  EXPECT_EQ(lines[5].rfind("  " + MonthText(month) + "*        450k       61k      511k  ", 0), 0u)
      << lines[5];
  EXPECT_EQ(lines[6], "* this month, still counting");
}

// Before the first history file there is only today (this month), from the
// counter file, or 0 before that too.
TEST(History, WithoutAHistoryFileOnlyToday) {
  struct Case {
    const char* name;
    bool counterFile;
    long dayIn, dayOut, monthIn, monthOut;
  };
  for (const Case& item : {Case{"a counter file of today", true, 12, 3, 450, 61},
                           Case{"no counter file either", false, 0, 0, 0, 0}}) {
    SCOPED_TRACE(item.name);
    WenloxProcess home;
    const auto makeFiles = [&](sys_days today) {
      if (item.counterFile) harness::WriteFile(home.DevicePath(kCounterFile), CounterFileOf(today));
    };
    const auto daysRun = RunOnOneDay(home, {"--history", "--json"}, makeFiles);
    EXPECT_EQ(daysRun.run.exitCode, 0) << daysRun.run.errors;
    EXPECT_EQ(daysRun.run.errors, "");
    EXPECT_EQ(
        RowsOfJson(daysRun.run.output, "days"),
        (std::vector<Row>{{DateText(daysRun.today), std::pair{item.dayIn, item.dayOut}, true}}));
    const auto monthsRun = RunOnOneDay(home, {"--history", "--months", "--json"}, makeFiles);
    EXPECT_EQ(RowsOfJson(monthsRun.run.output, "months"),
              (std::vector<Row>{{MonthText(MonthOf(monthsRun.today)),
                                 std::pair{item.monthIn, item.monthOut}, true}}));
    const auto csvRun = RunOnOneDay(home, {"--history", "--csv"}, makeFiles);
    EXPECT_EQ(harness::Lines(csvRun.run.output),
              (std::vector<std::string>{"date,in_kb,out_kb,all_kb",
                                        DateText(csvRun.today) + "," + std::to_string(item.dayIn) +
                                            "," + std::to_string(item.dayOut) + "," +
                                            std::to_string(item.dayIn + item.dayOut)}));
    EXPECT_FALSE(std::filesystem::exists(home.DevicePath(kHistoryFile)));
  }
}

// A counter file of yesterday: no copy has closed that day yet, so its
// figures are the counter file's, and today starts at 0 as the program
// would start it.
TEST(History, ADayNoCopyClosedYetComesFromTheCounterFile) {
  WenloxProcess home;
  const auto makeFiles = [&](sys_days today) {
    harness::WriteFile(home.DevicePath(kCounterFile), CounterFileOf(today - days(1)));
  };
  const auto daysRun = RunOnOneDay(home, {"--history", "--json"}, makeFiles);
  EXPECT_EQ(daysRun.run.exitCode, 0) << daysRun.run.errors;
  const sys_days today = daysRun.today;
  EXPECT_EQ(RowsOfJson(daysRun.run.output, "days"),
            (std::vector<Row>{{DateText(today - days(1)), std::pair{12L, 3L}, false},
                              {DateText(today), std::pair{0L, 0L}, true}}));

  const auto monthsRun = RunOnOneDay(home, {"--history", "--months", "--json"}, makeFiles);
  const year_month month = MonthOf(monthsRun.today);
  const std::vector<Row> expected =
      MonthOf(monthsRun.today - days(1)) == month
          ? std::vector<Row>{{MonthText(month), std::pair{450L, 61L}, true}}
          : std::vector<Row>{
                {MonthText(month - std::chrono::months(1)), std::pair{450L, 61L}, false},
                {MonthText(month), std::pair{0L, 0L}, true}};
  EXPECT_EQ(RowsOfJson(monthsRun.run.output, "months"), expected);
}

// The files are read, whether a copy runs or not: a running copy changes
// nothing of the closed days.
TEST(History, ReadsTheFilesOfARunningCopy) {
  WenloxProcess wenlox;
  const sys_days started = tests::LocalToday();
  MakeFixture(wenlox, started);
  harness::WriteFile(wenlox.home() + "/.config/wenlox/registry.reg",
                     "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\n\"connection\"=\"lo\"\n");
  wenlox.Start(WENLOX_BINARY, {});
  ASSERT_TRUE(wenlox.WaitUntilPublished(kLimit)) << wenlox.ErrorOutput();
  const WenloxProcess::Finished run = wenlox.Run(WENLOX_BINARY, {"--history", "--json"}, kLimit);
  if (tests::LocalToday() != started) GTEST_SKIP() << "midnight passed while the copy started";
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  std::vector<Row> rows = RowsOfJson(run.output, "days");
  ASSERT_EQ(rows.size(), 6u) << run.output;
  EXPECT_TRUE(rows.back().current);
  ASSERT_TRUE(rows.back().figures.has_value());
  EXPECT_GE(rows.back().figures->first, 12) << "today is the counter file's, its session so far";
  rows.pop_back();
  std::vector<Row> closed = FixtureDays(started, 6);
  closed.pop_back();
  EXPECT_EQ(rows, closed);
  kill(wenlox.pid(), SIGTERM);
  EXPECT_EQ(wenlox.WaitForExit(kLimit), 0);
}

constexpr uid_t kNobody = 65534;

struct UnreadableCase {
  const char* name;
  void (*arrange)(WenloxProcess& home, const std::string& historyFile);
  std::string before;  // the message: "wenlox: " before, the path, after
  std::string after;
  friend void PrintTo(const UnreadableCase& row, std::ostream* out) { *out << row.name; }
};

class UnreadableHistory : public testing::TestWithParam<UnreadableCase> {};

// A history file that is there and cannot be read, or is damaged, fails
// the command in every form, and standard error says why; nothing is
// printed as if the days were unknown.
TEST_P(UnreadableHistory, FailsAndSaysWhy) {
  WenloxProcess home;
  const std::string historyFile = home.DevicePath(kHistoryFile);
  std::filesystem::create_directories(std::filesystem::path(historyFile).parent_path());
  harness::WriteFile(home.DevicePath(kCounterFile), CounterFileOf(tests::LocalToday()));
  GetParam().arrange(home, historyFile);
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--history"}, std::vector<std::string>{"--history", "--json"},
        std::vector<std::string>{"--history", "--months", "--csv"}}) {
    SCOPED_TRACE(arguments.back());
    const WenloxProcess::Finished run = home.Run(WENLOX_BINARY, arguments, kLimit);
    EXPECT_EQ(run.exitCode, 1) << run.errors;
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "wenlox: " + GetParam().before + historyFile + GetParam().after + "\n");
  }
}

std::string Oversized() {
  std::string content = "wenlox-history 1\n";
  while (content.size() <= std::size_t{2} * 1024 * 1024)
    content += "2008-12-31 1 1 a field of a later version\n";
  return content;
}

constexpr char kNotAHistory[] = " is damaged: its first line is not \"wenlox-history <version>\"";

INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableHistory,
    testing::Values(
        UnreadableCase{"another kind of file",
                       [](WenloxProcess&, const std::string& file) {
                         harness::WriteFile(file, "GIF89a\n2009-01-29 5 5\n");
                       },
                       "", kNotAHistory},
        UnreadableCase{"no version",
                       [](WenloxProcess&, const std::string& file) {
                         harness::WriteFile(file, "wenlox-history\n2009-01-29 5 5\n");
                       },
                       "", kNotAHistory},
        UnreadableCase{
            "empty", [](WenloxProcess&, const std::string& file) { harness::WriteFile(file, ""); },
            "", kNotAHistory},
        UnreadableCase{
            "larger than any history",
            [](WenloxProcess&, const std::string& file) { harness::WriteFile(file, Oversized()); },
            "", " is damaged: it is larger than any history (1 MiB)"},
        UnreadableCase{"a folder in its place",
                       [](WenloxProcess&, const std::string& file) {
                         std::filesystem::create_directory(file);
                       },
                       "cannot read ", ": Is a directory"},
        // Root reads any file: the run is another user's, whose file it is.
        UnreadableCase{"no right to read it",
                       [](WenloxProcess& home, const std::string& file) {
                         harness::WriteFile(file, "wenlox-history 1\n");
                         std::filesystem::permissions(file, std::filesystem::perms::none);
                         if (geteuid() == 0) home.RunAs(kNobody);
                       },
                       "cannot read ", ": Permission denied"}),
    tests::RowName{});

}  // namespace
