// The counter file: six accumulators and the day stamp on one line, and,
// while a session runs, the link that the session follows.
//
// The seven values come first, each as "%d" and one space between them,
// exactly as every reader of the file expects them:
//   dayIn dayOut monthIn monthOut totalIn totalOut dayStamp
// A file written while a session runs holds three more after them, each the
// bit pattern of an unsigned 32-bit number printed as "%d", one space before
// each:
//   8   the session's link: its connection handle
//   9   the link's bytes received that the seven figures already include
//   10  the link's bytes sent that they already include
// A program that starts again while that link is still up counts only what
// the link carries beyond those totals, so a restart counts nothing twice.
// The end of a session writes the seven alone.
#pragma once

#include "platform/types.h"

inline constexpr char16_t kCounterFilePath[] = u"\\Windows\\info.tm";
inline constexpr int kCounterFileValues = 7;
inline constexpr int kCounterFileSessionValues = 10;

// (year − 2000) × 1000 + month × 50 + day.
INT MakeDayStamp(int year, int month, int day);
// The month a stamp belongs to, its year included: (year − 2000) × 20 + month
// for every stamp that MakeDayStamp makes, dates before 2000 too (the stamp
// is divided by 50 rounding down, and the day is always below 50).
int StampMonth(INT stamp);

// Writes the values as "%d", single spaces between them, to a new file beside
// `path` and moves it over `path`; on any failure the old file stays as it was.
bool WriteCounterFile(LPCWSTR path, const INT* values, int count);
// Reads up to `count` values into the destinations, in order, and stops at
// the first that is not there; that one and the later ones keep what they
// held. Answers how many were read, or -1 when the file cannot be opened.
int ReadCounterFile(LPCWSTR path, INT* const* destinations, int count);
// The six accumulators and the stamp, and the session the file was written
// during, if it names one.
void LoadCounters();
// Writes the counters as the display shows them, the running session's
// kilobytes included, and while a session runs its link. A failure is
// remembered (the calendar check writes again until a write succeeds) and
// reported once, and so is the write that succeeds again.
bool SaveCounterSnapshot();
