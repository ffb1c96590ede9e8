// The data plan that the program keeps in \Windows\plan.txt beside the
// counter file while the settings set one (plan/plan_file.h), read by the
// host for --status, --alert and --metrics, since the host uses no program
// code. The program writes what its plan comes to, so that these only read
// it; of its lines they take
//
//   wenlox-plan 1
//   cycle 2027-01-14 2027-02-13   the cycle's first and last day
//   counted 48210 5120            KB in and out
//   adjustment -1024              KB that the user's correction adds
//   warned 75 90                  the percentages warned in this cycle
//   partial 2027-01-16            counted since this day, the history lacking
//                                 days before it; "-" when whole
//   quota 512000 0                KB (0: none)
//   used 52306                    KB used,
//   left 459694                   left,
//   today 19153                   and allowed today
//
// and leave out any other, and a line whose fields do not read (its
// figures stay 0, its dates unknown).
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace host::cli {

struct PlanFile {
  std::optional<std::chrono::sys_days> cycleStart;
  std::optional<std::chrono::sys_days> cycleEnd;  // inclusive
  std::uint32_t inKb = 0;
  std::uint32_t outKb = 0;
  std::int64_t adjustmentKb = 0;
  std::vector<int> warned;  // ascending
  std::optional<std::chrono::sys_days> partialSince;
  std::uint32_t quotaKb = 0;
  std::uint32_t usedKb = 0;
  std::uint32_t leftKb = 0;
  std::uint32_t allowanceTodayKb = 0;
};

// The plan as the commands find it.
struct PlanReading {
  // None without a plan: the settings set neither a cycle day nor a quota
  // (a plan file is then not read), or the program has not written its
  // plan file yet.
  std::optional<PlanFile> plan;
  bool quotaSet = false;  // the settings set a quota
};
// None when a plan is set and its file is there but cannot be read, is
// damaged, or there is no home for it; standard error has said why.
std::optional<PlanReading> ReadPlan();

// A plan that has a quota: the file's, or before the file the settings'.
bool HasQuota(const PlanReading& reading);

// What is used and left in the cycle that `today` lies in: the file's while
// its cycle does, else nothing used (its cycle ended while no copy ran, or
// has not begun: the clock was set back), as the program begins a cycle
// with nothing counted.
struct PlanUse {
  std::uint32_t usedKb = 0;
  std::uint32_t leftKb = 0;
};
PlanUse PlanUseOn(const PlanFile& plan, std::chrono::sys_days today);

// Whether `usedKb` is at or above `percent` of a quota; never without one.
bool Reached(std::uint32_t usedKb, std::uint32_t quotaKb, int percent);
// The whole percent of the quota that is used, rounded down, so that
// Reached holds for it and not for one more.
std::uint64_t PercentUsed(std::uint32_t usedKb, std::uint32_t quotaKb);

}  // namespace host::cli
