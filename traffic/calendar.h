// The calendar check: day and month rollover, and the snapshot while online.
#pragma once

// Resets the day counters when the date has moved on, and the month counters
// when the month has, and takes today as the counters' day. Everything that
// adds to the counters rolls the calendar first, so that the kilobytes land
// in the day and month in which they are counted.
void RollCalendar();
// Rolls the calendar; then, while a session runs or the counter file is
// behind the counters, writes the counter file.
void CheckCalendar();
