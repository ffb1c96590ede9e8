#include "host/cli/plan_reading.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "host/cli/calendar_days.h"
#include "host/cli/settings_values.h"
#include "host/cli/versioned_file.h"
#include "host/system/text_fields.h"

namespace host::cli {

namespace {

// The program writes a few hundred bytes; this leaves room for later
// versions.
constexpr VersionedFile kPlanFile{u"\\Windows\\plan.txt", "the plan file", "wenlox-plan ",
                                  64L * 1024, "any plan file (64 KiB)"};
constexpr int kLargestWarnedPercent = 100;
constexpr int kWholePercent = 100;

using Fields = std::vector<std::string_view>;

// The number after the line's name.
template <typename Number>
void TakeNumber(const Fields& fields, Number* value) {
  if (fields.size() < 2) return;
  if (const std::optional<Number> number = ParseDecimal<Number>(fields[1])) *value = *number;
}

void TakeCounted(const Fields& fields, PlanFile* plan) {
  if (fields.size() < 3) return;
  const std::optional<std::uint32_t> in = ParseDecimal<std::uint32_t>(fields[1]);
  const std::optional<std::uint32_t> out = ParseDecimal<std::uint32_t>(fields[2]);
  if (!in || !out) return;
  plan->inKb = *in;
  plan->outKb = *out;
}

void TakeCycle(const Fields& fields, PlanFile* plan) {
  if (fields.size() < 3) return;
  const std::optional<std::chrono::sys_days> start = DayOfText(fields[1]);
  const std::optional<std::chrono::sys_days> end = DayOfText(fields[2]);
  if (!start || !end) return;
  plan->cycleStart = start;
  plan->cycleEnd = end;
}

void TakeWarned(const Fields& fields, PlanFile* plan) {
  for (std::size_t index = 1; index < fields.size(); ++index) {
    const std::optional<int> percent = ParseDecimal(fields[index], 1, kLargestWarnedPercent);
    if (percent) plan->warned.push_back(*percent);
  }
  std::sort(plan->warned.begin(), plan->warned.end());
}

void TakePartial(const Fields& fields, PlanFile* plan) {
  if (fields.size() >= 2) plan->partialSince = DayOfText(fields[1]);
}

using LineReader = void (*)(const Fields& fields, PlanFile* plan);

const std::map<std::string_view, LineReader>& LineReaders() {
  static const std::map<std::string_view, LineReader> readers{
      {"cycle", TakeCycle},
      {"counted", TakeCounted},
      {"adjustment",
       [](const Fields& fields, PlanFile* plan) { TakeNumber(fields, &plan->adjustmentKb); }},
      {"warned", TakeWarned},
      {"partial", TakePartial},
      {"quota", [](const Fields& fields, PlanFile* plan) { TakeNumber(fields, &plan->quotaKb); }},
      {"used", [](const Fields& fields, PlanFile* plan) { TakeNumber(fields, &plan->usedKb); }},
      {"left", [](const Fields& fields, PlanFile* plan) { TakeNumber(fields, &plan->leftKb); }},
      {"today",
       [](const Fields& fields, PlanFile* plan) { TakeNumber(fields, &plan->allowanceTodayKb); }},
  };
  return readers;
}

void TakeLine(std::string_view line, PlanFile* plan) {
  const Fields fields = SplitFields(line, ' ');
  const auto reader = LineReaders().find(fields[0]);
  if (reader != LineReaders().end()) reader->second(fields, plan);
}

}  // namespace

std::optional<PlanReading> ReadPlan() {
  const PlanSetting setting = ReadPlanSetting();
  PlanReading reading{std::nullopt, setting.quotaMb != 0};
  if (!IsSet(setting)) return reading;
  PlanFile plan;
  switch (ReadVersionedFile(kPlanFile, [&](std::string_view line) { TakeLine(line, &plan); })) {
    case FileRead::Missing:
      return reading;
    case FileRead::Failed:
      return std::nullopt;
    case FileRead::Read:
      break;
  }
  reading.plan = plan;
  return reading;
}

bool HasQuota(const PlanReading& reading) {
  return reading.plan ? reading.plan->quotaKb != 0 : reading.quotaSet;
}

PlanUse PlanUseOn(const PlanFile& plan, std::chrono::sys_days today) {
  const bool begun = !plan.cycleStart || today >= *plan.cycleStart;
  const bool ended = plan.cycleEnd && today > *plan.cycleEnd;
  if (begun && !ended) return PlanUse{plan.usedKb, plan.leftKb};
  return PlanUse{0, plan.quotaKb};
}

bool Reached(std::uint32_t usedKb, std::uint32_t quotaKb, int percent) {
  return quotaKb != 0 && std::uint64_t{usedKb} * kWholePercent >=
                             std::uint64_t{quotaKb} * static_cast<std::uint64_t>(percent);
}

std::uint64_t PercentUsed(std::uint32_t usedKb, std::uint32_t quotaKb) {
  return quotaKb == 0 ? 0 : std::uint64_t{usedKb} * kWholePercent / quotaKb;
}

}  // namespace host::cli
