// --status: the counter file's figures, then the running copy's session.
#include <cstdio>
#include <optional>
#include <string>

#include "host/cli/commands.h"
#include "host/cli/counter_report.h"
#include "host/cli/json_text.h"
#include "host/cli/peer_questions.h"
#include "host/cli/plan_reading.h"
#include "host/cli/plan_status.h"
#include "host/dialup/watched_link.h"
#include "host/system/diagnostics.h"
#include "host/system/utf8.h"

namespace host::cli {

namespace {

// From bytes to kilobytes of 1024, dropping the remainder.
constexpr int kKilobyteShift = 10;

// One row of figures: incoming, outgoing and both, in kilobytes.
struct Row {
  // Not owned: the text must outlive the row, as the string literals passed here do.
  const char* name;
  std::uint32_t in;
  std::uint32_t out;
  std::uint32_t all;
};

// The casts keep the bits, so a counter that has passed the INT range shows as its unsigned value:
// -1 becomes 4294967295 rather than a negative figure.
Row PeriodRow(const char* name, INT in, INT out) {
  return Row{name, static_cast<std::uint32_t>(in), static_cast<std::uint32_t>(out), SumOf(in, out)};
}

// The display's session figures: each direction shifted, then added.
Row SessionRow(const dialup::WatchedLink& link) {
  // Shifting before adding can give less than shifting the sum: 1023 bytes each way make 0 + 0 = 0
  // kilobytes, though 2046 bytes would make 1.
  const std::uint32_t in = link.received >> kKilobyteShift;
  const std::uint32_t out = link.sent >> kKilobyteShift;
  return Row{"session", in, out, in + out};
}

// The widths match those of the heading in PrintText; change both together.
void PrintRow(const Row& row) {
  std::printf("  %-8s %10s %10s %10s\n", row.name, DisplayText(row.in).c_str(),
              DisplayText(row.out).c_str(), DisplayText(row.all).c_str());
}

void PrintRunning(const std::optional<RunningReport>& running) {
  if (!running) {
    std::printf("No copy of Wenlox runs.\n");
    return;
  }
  std::printf("Wenlox runs as process %d: ", static_cast<int>(running->copy.process));
  // This test comes before the one for offline, because without an answer `link` says nothing
  // about the connection.
  if (!running->answered) {
    std::printf("it did not answer.\n");
  } else if (!running->link || !running->link->online) {
    std::printf("offline.\n");
  } else {
    std::printf("online, session of %s (as last read):\n", ToUtf8(running->link->entry).c_str());
    PrintRow(SessionRow(*running->link));
  }
}

// What the command tells: the counter file, the plan and the running copy.
struct Report {
  std::string counterFile;
  CounterReading counters;
  std::optional<PlanFile> plan;
  std::optional<RunningReport> running;
};

void PrintText(const Report& report) {
  const CounterReading& reading = report.counters;
  const CounterFigures& figures = reading.figures;
  const std::string date = DateOfDayStamp(figures.dayStamp);
  std::printf("Counters of %s (%s):\n", date.empty() ? "no day yet" : date.c_str(),
              report.counterFile.c_str());
  std::printf("  %-8s %10s %10s %10s\n", "", "in", "out", "all");
  PrintRow(PeriodRow("day", figures.dayIn, figures.dayOut));
  PrintRow(PeriodRow("month", figures.monthIn, figures.monthOut));
  PrintRow(PeriodRow("total", figures.totalIn, figures.totalOut));
  if (!reading.counted) {
    std::printf(
        "Nothing counted yet: Wenlox writes its counter file when a session ends, and every 50 "
        "seconds while one runs.\n");
  }
  if (report.plan) std::fputs(PlanBlock(*report.plan).c_str(), stdout);
  PrintRunning(report.running);
}

// Gives each figure twice: as a number in kilobytes to calculate with, and as the text that the
// display would show.
std::string RowJson(const Row& row) {
  return json::Object({{"in_kb", json::Number(row.in)},
                       {"out_kb", json::Number(row.out)},
                       {"all_kb", json::Number(row.all)},
                       {"in", json::String(DisplayText(row.in))},
                       {"out", json::String(DisplayText(row.out))},
                       {"all", json::String(DisplayText(row.all))}});
}

// Null both for no link and for one that is not online, so a session object appears only with a
// live session.
std::string SessionJson(const std::optional<dialup::WatchedLink>& link) {
  if (!link || !link->online) return json::kNull;
  return json::Object({{"target", json::String(ToUtf8(link->entry))},
                       {"connected", json::Boolean(link->connected)},
                       {"in_bytes", json::Number(link->received)},
                       {"out_bytes", json::Number(link->sent)},
                       {"figures", RowJson(SessionRow(*link))}});
}

std::string RunningJson(const std::optional<RunningReport>& running) {
  if (!running) return json::kNull;
  const bool online = running->link && running->link->online;
  // `online` has three values: null when the copy did not answer, else true or false. A script can
  // thus tell an unknown state from an offline one.
  return json::Object({{"pid", json::Number(running->copy.process)},
                       {"answered", json::Boolean(running->answered)},
                       {"online", running->answered ? json::Boolean(online) : json::kNull},
                       {"session", SessionJson(running->link)}});
}

void PrintJson(const Report& report) {
  const CounterReading& reading = report.counters;
  const CounterFigures& figures = reading.figures;
  const std::string date = DateOfDayStamp(figures.dayStamp);
  const std::string object =
      json::Object({{"counter_file", json::String(report.counterFile)},
                    {"counted", json::Boolean(reading.counted)},
                    {"day_stamp", json::Number(figures.dayStamp)},
                    {"date", date.empty() ? json::kNull : json::String(date)},
                    {"day", RowJson(PeriodRow("day", figures.dayIn, figures.dayOut))},
                    {"month", RowJson(PeriodRow("month", figures.monthIn, figures.monthOut))},
                    {"total", RowJson(PeriodRow("total", figures.totalIn, figures.totalOut))},
                    {"plan", PlanJson(report.plan)},
                    {"running", RunningJson(report.running)}});
  std::printf("%s\n", object.c_str());
}

}  // namespace

int PrintStatus(bool json) {
  // Only a file that is there and cannot be read fails, or no home; the
  // reads said why.
  const std::optional<CounterReading> counters = ReadCounterFileOrSayWhy();
  if (!counters) return kExitFailure;
  const std::optional<PlanReading> plan = ReadPlan();
  if (!plan) return kExitFailure;
  const Report report{CounterFilePath().value_or(""), *counters, plan->plan, AskRunningCopy()};
  if (json) {
    PrintJson(report);
  } else {
    PrintText(report);
  }
  return kExitSuccess;
}

}  // namespace host::cli
