#include "host/cli/plan_status.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "host/cli/calendar_days.h"
#include "host/cli/counter_report.h"
#include "host/cli/json_text.h"

namespace host::cli {

namespace {

constexpr char kNotKnown[] = "–";
constexpr std::size_t kNameColumn = 8;

std::string DateText(const std::optional<std::chrono::sys_days>& day) {
  return day ? DayText(std::chrono::year_month_day(*day)) : kNotKnown;
}

std::string DateJson(const std::optional<std::chrono::sys_days>& day) {
  return day ? json::String(DateText(day)) : json::kNull;
}

// A correction in the display's units, with its sign: "+512k", "-1.00m".
std::string SignedText(std::int64_t kilobytes) {
  const std::int64_t size =
      std::min<std::int64_t>(kilobytes < 0 ? -kilobytes : kilobytes, UINT32_MAX);
  return (kilobytes < 0 ? "-" : "+") + DisplayText(static_cast<std::uint32_t>(size));
}

// A line of the block: its name in the column of the counters' names.
std::string Line(std::string_view name, const std::string& text) {
  const std::size_t padding = kNameColumn + 1 - std::min(name.size(), kNameColumn);
  return "  " + std::string(name) + std::string(padding, ' ') + text + "\n";
}

std::string UsedText(const PlanFile& plan) {
  std::string used = DisplayText(plan.usedKb);
  if (plan.quotaKb != 0) {
    used += " of " + DisplayText(plan.quotaKb) + " (" +
            std::to_string(PercentUsed(plan.usedKb, plan.quotaKb)) + "%)";
  }
  if (plan.adjustmentKb != 0) used += ", adjusted by " + SignedText(plan.adjustmentKb);
  return plan.quotaKb != 0 ? used : used + ", no quota";
}

std::string WarnedText(const std::vector<int>& warned) {
  if (warned.empty()) return "not yet";
  std::string text = "at ";
  for (std::size_t index = 0; index < warned.size(); ++index) {
    text += (index == 0 ? "" : ", ") + std::to_string(warned[index]) + "%";
  }
  return text;
}

// A figure of the quota, which is not 0 but null without one.
std::string QuotaFigureJson(const PlanFile& plan, std::uint32_t kilobytes) {
  return plan.quotaKb != 0 ? json::Number(kilobytes) : json::kNull;
}

}  // namespace

std::string PlanBlock(const PlanFile& plan) {
  std::string block =
      "Data plan, cycle " + DateText(plan.cycleStart) + " to " + DateText(plan.cycleEnd);
  if (plan.partialSince) block += ", partial since " + DateText(plan.partialSince);
  block += ":\n";
  block += Line("counted", DisplayText(plan.inKb) + " in, " + DisplayText(plan.outKb) + " out");
  block += Line("used", UsedText(plan));
  if (plan.quotaKb == 0) return block;
  block += Line("left", DisplayText(plan.leftKb) + ", " + DisplayText(plan.allowanceTodayKb) +
                            " allowed today");
  return block + Line("warned", WarnedText(plan.warned));
}

std::string PlanJson(const std::optional<PlanFile>& plan) {
  if (!plan) return json::kNull;
  std::vector<std::string> warned;
  for (const int percent : plan->warned) warned.push_back(json::Number(percent));
  return json::Object({{"cycle_start", DateJson(plan->cycleStart)},
                       {"cycle_end", DateJson(plan->cycleEnd)},
                       {"partial", DateJson(plan->partialSince)},
                       {"in_kb", json::Number(plan->inKb)},
                       {"out_kb", json::Number(plan->outKb)},
                       {"used_kb", json::Number(plan->usedKb)},
                       {"quota_kb", QuotaFigureJson(*plan, plan->quotaKb)},
                       {"left_kb", QuotaFigureJson(*plan, plan->leftKb)},
                       {"allowance_today_kb", QuotaFigureJson(*plan, plan->allowanceTodayKb)},
                       {"warned", json::Array(warned)},
                       {"adjustment_kb", json::Number(plan->adjustmentKb)}});
}

}  // namespace host::cli
