// --metrics: the counters in the Prometheus text format, in bytes, with the
// running copy's session and the data plan, for node_exporter's textfile
// collector (see linux/write-metrics). The day, the month and the plan's
// cycle are those of today, as --history and --alert tell them.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "host/cli/calendar_days.h"
#include "host/cli/commands.h"
#include "host/cli/counter_report.h"
#include "host/cli/metrics_text.h"
#include "host/cli/peer_questions.h"
#include "host/cli/plan_reading.h"
#include "host/cli/settings_values.h"
#include "host/system/utf8.h"

#ifndef WENLOX_VERSION
#error "the build defines WENLOX_VERSION"
#endif

namespace host::cli {

namespace {

constexpr std::uint64_t kBytesPerKilobyte = 1024;

std::vector<metrics::Sample> InAndOut(std::uint64_t in, std::uint64_t out,
                                      const char* period = nullptr) {
  const auto labels = [period](const char* direction) {
    return period ? metrics::Labels({{"period", period}, {"direction", direction}})
                  : metrics::Labels({{"direction", direction}});
  };
  return {{labels("in"), in}, {labels("out"), out}};
}

std::uint64_t Bytes(std::uint32_t kilobytes) { return kilobytes * kBytesPerKilobyte; }

// Absent without a plan, and the quota and what is left of it without a
// quota: a 0 would read as a quota used up, and make an alert on what is
// left fire for every machine without one.
std::string PlanFamilies(const std::optional<PlanFile>& plan) {
  if (!plan) return "";
  const PlanUse use = PlanUseOn(*plan, std::chrono::sys_days(Today()));
  std::string used =
      metrics::Family("wenlox_plan_used_bytes",
                      "What the data plan counts as used in this billing cycle, in bytes.", "gauge",
                      {{"", Bytes(use.usedKb)}});
  if (plan->quotaKb == 0) return used;
  return used +
         metrics::Family("wenlox_plan_quota_bytes",
                         "The data plan's quota of a billing cycle, in bytes.", "gauge",
                         {{"", Bytes(plan->quotaKb)}}) +
         metrics::Family("wenlox_plan_left_bytes",
                         "What is left of the data plan's quota in this billing cycle, in bytes.",
                         "gauge", {{"", Bytes(use.leftKb)}});
}

std::string Exposition(const CounterFigures& figures, const std::optional<PlanFile>& plan,
                       const std::optional<RunningReport>& running) {
  const PeriodFigures periods = PeriodsOn(figures, Today());
  std::vector<metrics::Sample> period =
      InAndOut(Bytes(periods.dayIn), Bytes(periods.dayOut), "day");
  for (metrics::Sample& sample :
       InAndOut(Bytes(periods.monthIn), Bytes(periods.monthOut), "month")) {
    period.push_back(sample);
  }
  const std::optional<dialup::WatchedLink> link =
      running && running->answered ? running->link : std::nullopt;
  const bool online = link && link->online;
  const std::string target = link ? ToUtf8(link->entry) : TargetSetting();
  return metrics::Family("wenlox_period_bytes",
                         "What the day and the month counters hold, in bytes.", "gauge", period) +
         metrics::Family("wenlox_bytes_total", "What the all-time counters hold, in bytes.",
                         "counter",
                         InAndOut(Bytes(static_cast<std::uint32_t>(figures.totalIn)),
                                  Bytes(static_cast<std::uint32_t>(figures.totalOut)))) +
         metrics::Family("wenlox_online", "1 while the running copy counts a session, else 0.",
                         "gauge", {{"", online ? 1u : 0u}}) +
         metrics::Family("wenlox_session_bytes",
                         "The running copy's session as last read, in bytes; 0 offline.", "gauge",
                         InAndOut(online ? link->received : 0, online ? link->sent : 0)) +
         PlanFamilies(plan) +
         metrics::Family("wenlox_info", "The version of Wenlox and the target it counts.", "gauge",
                         {{metrics::Labels({{"version", WENLOX_VERSION}, {"target", target}}), 1}});
}

}  // namespace

int PrintMetrics() {
  // Only a file that is there and cannot be read fails, or no home; the
  // reads said why.
  const std::optional<CounterReading> reading = ReadCounterFileOrSayWhy();
  if (!reading) return kExitFailure;
  const std::optional<PlanReading> plan = ReadPlan();
  if (!plan) return kExitFailure;
  std::fputs(Exposition(reading->figures, plan->plan, AskRunningCopy()).c_str(), stdout);
  return kExitSuccess;
}

}  // namespace host::cli
