// The daily history that the program keeps in \Windows\history.txt beside
// the counter file, read by the host for --history. The program's own
// reader is program code, which the host does not use; this one reads the
// same form (history/history_file.h):
//
//   wenlox-history 1
//   2027-01-04 1520 230        a closed day: its date, KB received, KB sent
//   2027-01 48210 5120         a closed month: its year and month, likewise
//
// Lines it does not know, and fields after the two figures, are left out;
// a file whose first line is not "wenlox-history <version>", or whose lines
// after it are larger than any history, is damaged.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>

namespace host::cli {

struct KilobyteFigures {
  std::uint32_t in = 0;
  std::uint32_t out = 0;
};

// Days and months apart, by date; a date given twice keeps its first line,
// as the program does.
struct HistoryFile {
  std::map<std::chrono::sys_days, KilobyteFigures> days;
  std::map<std::chrono::year_month, KilobyteFigures> months;
};

// Empty before the program has written a history; none when a file is
// there but cannot be read or is damaged, and then standard error has said
// why.
std::optional<HistoryFile> ReadHistoryFile();

}  // namespace host::cli
