// The counter file: six accumulators and the day stamp on one line.
#pragma once

#include "platform/types.h"

inline constexpr char16_t kCounterFilePath[] = u"\\Windows\\info.tm";
inline constexpr int kCounterFileValues = 7;

// (year − 2000) × 1000 + month × 50 + day.
INT MakeDayStamp(int year, int month, int day);
// The month a stamp belongs to, its year included: (year − 2000) × 20 + month
// for every stamp that MakeDayStamp makes, dates before 2000 too (the stamp
// is divided by 50 rounding down, and the day is always below 50).
int StampMonth(INT stamp);

// Writes the values as "%d", single spaces between them, to a new file beside
// `path` and moves it over `path`; on any failure the old file stays as it was.
bool WriteCounterFile(LPCWSTR path, const INT* values, int count);
bool ReadCounterFile(LPCWSTR path, INT* const destinations[kCounterFileValues]);
void LoadCounters();
void SaveCounterSnapshot();
// Writes the accumulators and the stamp as they stand.
bool WriteCounters();
