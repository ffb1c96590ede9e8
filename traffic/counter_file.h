// The counter file: six accumulators and the day stamp on one line.
#pragma once

#include "platform/types.h"

inline constexpr char16_t kCounterFilePath[] = u"\\Windows\\info.tm";
inline constexpr int kCounterFileValues = 7;

// (year − 2000) × 1000 + month × 50 + day.
INT MakeDayStamp(int year, int month, int day);
// The month a stored stamp belongs to, as the calendar check reads it back.
int StampMonth(INT stamp);

bool WriteCounterFile(LPCWSTR path, const INT* values, int count);
bool ReadCounterFile(LPCWSTR path, INT* const destinations[kCounterFileValues]);
void LoadCounters();
void SaveCounterSnapshot();
// Writes the accumulators and the stamp as they stand.
bool WriteCounters();
