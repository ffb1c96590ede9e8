// The date code of the counter file and the month it is read back as.
#include "traffic/day_stamp.h"

#include <gtest/gtest.h>

namespace {

struct StampCase {
  int year, month, day;
  INT stamp;
  int monthKey;  // (year - 2000) * 20 + month
};

const StampCase kStamps[] = {
    {2008, 12, 27, 8627, 172}, {2000, 1, 1, 51, 1},        {2009, 1, 31, 9081, 181},
    {2009, 2, 1, 9101, 182},   {2000, 12, 31, 631, 12},    {1999, 12, 31, -369, -8},
    {1999, 1, 1, -949, -19},   {1990, 6, 15, -9685, -194}, {2107, 12, 31, 107631, 2152},
};

TEST(DayStamp, StampsOfDates) {
  for (const StampCase& item : kStamps) {
    EXPECT_EQ(MakeDayStamp(item.year, item.month, item.day), item.stamp)
        << item.year << "-" << item.month << "-" << item.day;
  }
}

TEST(DayStamp, MonthOfAStampIncludesItsYear) {
  for (const StampCase& item : kStamps) {
    EXPECT_EQ(StampMonth(item.stamp), item.monthKey) << item.stamp;
  }
}

// Days of one month share its month; the same month of another year does not.
TEST(DayStamp, SameMonthOnlyWithinTheSameYear) {
  EXPECT_EQ(StampMonth(MakeDayStamp(2009, 1, 1)), StampMonth(MakeDayStamp(2009, 1, 31)));
  EXPECT_NE(StampMonth(MakeDayStamp(2008, 1, 15)), StampMonth(MakeDayStamp(2009, 1, 20)));
  EXPECT_EQ(StampMonth(MakeDayStamp(1999, 7, 1)), StampMonth(MakeDayStamp(1999, 7, 31)));
  EXPECT_NE(StampMonth(MakeDayStamp(1999, 12, 31)), StampMonth(MakeDayStamp(2000, 1, 1)));
  // No date belongs to the month of a missing file's stamp.
  EXPECT_EQ(StampMonth(0), 0);
}

}  // namespace
