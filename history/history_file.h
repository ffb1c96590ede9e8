// The daily history, \Windows\history.txt beside the counter file: what
// the day counters held on each day that closed, and the month counters on
// each month that closed, oldest first.
//
//   wenlox-history 1
//   2027-01-04 1520 230        a closed day: its date, KB received, KB sent
//   2027-01 48210 5120         a closed month: its year and month, likewise
//
// A reader takes the lines it knows and ignores any other line, and any
// field after the two figures; a file whose first line is not
// "wenlox-history <version>", or that is larger than any history, is
// damaged. Today and the running month are not in it: the counter file
// holds them. Days that passed while no copy ran have no line.
#pragma once

#include "platform/types.h"

inline constexpr char16_t kHistoryFilePath[] = u"\\Windows\\history.txt";
inline constexpr char16_t kDamagedHistoryPath[] = u"\\Windows\\history.txt.bad";
inline constexpr int kHistoryDays = 400;
// Every month of a hundred years.
inline constexpr int kHistoryMonths = 1200;

// A closed day, or with `day` 0 a closed month.
struct HistoryEntry {
  WORD year;
  BYTE month;
  BYTE day;
  DWORD inKb;
  DWORD outKb;
};

// The file as read, in order of date; a few places more than are kept, so
// that a day can be added before the oldest go.
struct History {
  HistoryEntry days[kHistoryDays + 1];
  int dayCount;
  HistoryEntry months[kHistoryMonths + 1];
  int monthCount;
};

enum HistoryRead { HistoryMissing, HistoryWhole, HistoryDamaged };

// Reads the file into `history` (emptied first).
HistoryRead ReadHistory(History* history);
// Writes the whole history, through a stream that replaces the file only
// once it is written whole. Answers 0, or the C library's error number.
int WriteHistory(const History& history);
// Puts a closed day or month in its place by date, unless it has a line
// already (the first close of a day saw its figures last, a start after a
// kill only the counter file's); then keeps the newest days and months.
// Answers whether it was put in (the history changed).
bool AddToHistory(History* history, const HistoryEntry& entry);
