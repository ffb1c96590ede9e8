// Dates of the data plan: days counted from 1 January 2000, and where a
// billing cycle begins and ends.
//
// A cycle with start day N (1 to 31) begins at local midnight of day N of
// a month; in a month without that day it begins on the 1st of the next
// month instead. With start day 0 the cycle is the calendar month.
#pragma once

#include "platform/types.h"

// Day 0 is 1 January 2000; earlier dates are negative.
INT DayNumberOf(int year, int month, int day);
INT DayNumberOf(const SYSTEMTIME& date);
// The date of a day number: year, month and day filled, the rest 0.
SYSTEMTIME DateOfDayNumber(INT dayNumber);
int DaysInMonth(int year, int month);

// The first day of the cycle that `day` lies in.
INT CycleStartOn(INT day, int cycleDay);
// The first day of the cycle after the one that begins on `start`.
INT NextCycleStart(INT start, int cycleDay);
