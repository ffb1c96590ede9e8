// The plan file, \Windows\plan.txt beside the counter file: the cycle's
// state, and what it comes to, so that the command line only reads it.
//
//   wenlox-plan 1
//   cycleday 14                 the start day the cycle was made with
//   cycle 2027-01-14 2027-02-13 its first and last day
//   counted 48210 5120          KB in and out, the running session's share included
//   adjustment -1024            KB the user's correction adds
//   warned 75 90                the percentages warned in this cycle
//   warnquota 512000            the quota, in KB, that they were judged by
//   partial 2027-01-16          rebuilt from a history without some of its days,
//                               counted since this day; "-" when whole
//   agreed 980 120              the counter file's all-time figures it agrees with
//   allowance 2027-01-20 40210  the day today's allowance is fixed for, and KB used before it
//   quota 512000 0              KB, and 1 when only incoming counts
//   used 52306                  then what it comes to: KB used,
//   left 459694                 left,
//   today 19153                 and allowed today
//
// A reader takes the lines it knows and ignores any other.
#pragma once

#include "plan/plan_state.h"
#include "platform/types.h"

inline constexpr char16_t kPlanFilePath[] = u"\\Windows\\plan.txt";

// Reads the file into the state's cycle fields; false when there is none,
// or it is not a plan file (then nothing is taken).
bool ReadPlanFile(PlanState* plan);
// Writes `text` whole, replacing the file once it is written. Answers 0 or
// the C library's error number.
int WritePlanFile(LPCWSTR text);
