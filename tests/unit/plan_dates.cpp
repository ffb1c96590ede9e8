// Days of the data plan and where its cycles begin: day numbers both ways,
// and the cycles of start days 0, 1, 14, 29 and 31 across the months of a
// leap year and of a common one, short months moving their start to the
// 1st of the next.
#include "plan/plan_dates.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Text(INT day) {
  const SYSTEMTIME date = DateOfDayNumber(day);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.wYear, date.wMonth, date.wDay);
  return text;
}

TEST(PlanDates, DayNumbersGoBothWays) {
  EXPECT_EQ(DayNumberOf(2000, 1, 1), 0);
  EXPECT_EQ(DayNumberOf(1999, 12, 31), -1);
  EXPECT_EQ(DayNumberOf(2000, 3, 1), 60) << "2000 is a leap year";
  EXPECT_EQ(DayNumberOf(2100, 3, 1) - DayNumberOf(2100, 2, 28), 1) << "2100 is not";
  for (INT day = DayNumberOf(1998, 1, 1); day < DayNumberOf(2031, 1, 1); ++day) {
    ASSERT_EQ(DayNumberOf(DateOfDayNumber(day)), day) << Text(day);
  }
  EXPECT_EQ(DaysInMonth(2024, 2), 29);
  EXPECT_EQ(DaysInMonth(2027, 2), 28);
  EXPECT_EQ(DaysInMonth(2027, 4), 30);
  EXPECT_EQ(DaysInMonth(2027, 12), 31);
}

struct CycleCase {
  int cycleDay;
  const char* day;
  const char* start;  // of the cycle the day lies in
  const char* next;   // the start after it
};

INT Parse(const char* text) {
  int year = 0, month = 0, day = 0;
  std::sscanf(text, "%d-%d-%d", &year, &month, &day);
  return DayNumberOf(year, month, day);
}

const CycleCase kCycles[] = {
    {0, "2027-02-17", "2027-02-01", "2027-03-01"},
    {0, "2027-12-31", "2027-12-01", "2028-01-01"},
    {1, "2027-01-01", "2027-01-01", "2027-02-01"},
    {1, "2027-12-31", "2027-12-01", "2028-01-01"},
    {14, "2027-01-13", "2026-12-14", "2027-01-14"},
    {14, "2027-01-14", "2027-01-14", "2027-02-14"},
    {29, "2027-02-15", "2027-01-29", "2027-03-01"},  // no 29 February in 2027
    {29, "2027-03-01", "2027-03-01", "2027-03-29"},
    {29, "2024-02-29", "2024-02-29", "2024-03-29"},  // a leap year has it
    {29, "2024-02-28", "2024-01-29", "2024-02-29"},
    {31, "2027-02-28", "2027-01-31", "2027-03-01"},
    {31, "2027-03-15", "2027-03-01", "2027-03-31"},
    {31, "2027-04-30", "2027-03-31", "2027-05-01"},  // no 31 April
    {31, "2027-05-01", "2027-05-01", "2027-05-31"},
    {31, "2027-12-31", "2027-12-31", "2028-01-31"},
};

TEST(PlanDates, CyclesBeginOnTheirDayOrOnTheFirstOfTheNextMonth) {
  for (const CycleCase& row : kCycles) {
    SCOPED_TRACE(std::to_string(row.cycleDay) + " on " + row.day);
    const INT start = CycleStartOn(Parse(row.day), row.cycleDay);
    EXPECT_EQ(Text(start), row.start);
    EXPECT_EQ(Text(NextCycleStart(start, row.cycleDay)), row.next);
  }
}

// Across a leap year and a common one, every day lies in the cycle that
// begins at or before it and ends before the next begins, and the cycles
// follow each other without a gap.
TEST(PlanDates, CyclesFollowEachOtherWithoutAGap) {
  for (const int cycleDay : {0, 1, 14, 29, 30, 31}) {
    SCOPED_TRACE(cycleDay);
    INT start = CycleStartOn(DayNumberOf(2024, 1, 1), cycleDay);
    for (INT day = DayNumberOf(2024, 1, 1); day < DayNumberOf(2026, 1, 1); ++day) {
      const INT next = NextCycleStart(start, cycleDay);
      if (day == next) start = next;
      ASSERT_EQ(CycleStartOn(day, cycleDay), start) << Text(day);
      ASSERT_LE(NextCycleStart(start, cycleDay) - start, 31);
      ASSERT_GE(NextCycleStart(start, cycleDay) - start, 28 - 1);
    }
  }
}

}  // namespace
