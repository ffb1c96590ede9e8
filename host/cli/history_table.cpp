// --history's table: a row per day (month) with its figures in the
// display's units and a bar, █ for in and ▒ for out, scaled so that the
// largest row's bar is kBarCells long.
#include <algorithm>
#include <string>
#include <vector>

#include "host/cli/counter_report.h"
#include "host/cli/history_rows.h"

namespace host::cli {

namespace {

constexpr int kBarCells = 30;
constexpr int kDateColumn = 11;  // the date and its mark
constexpr int kFigureColumn = 9;
constexpr char kInCell[] = "█";
constexpr char kOutCell[] = "▒";
constexpr char kNotKnown[] = "–";
constexpr char kCurrentMark[] = "*";

// Columns that a UTF-8 text takes in a terminal: one per character.
int ColumnsOf(const std::string& text) {
  return static_cast<int>(std::count_if(text.begin(), text.end(), [](char unit) {
    return (static_cast<unsigned char>(unit) & 0xC0) != 0x80;
  }));
}

std::string Padding(const std::string& text, int columns) {
  return std::string(static_cast<std::size_t>(std::max(0, columns - ColumnsOf(text))), ' ');
}

std::string Repeated(const char* cell, int count) {
  std::string cells;
  for (int index = 0; index < count; ++index) cells += cell;
  return cells;
}

// `part` of `whole` in cells of `width`, rounded.
int Cells(std::uint64_t part, std::uint64_t whole, int width) {
  if (whole == 0) return 0;
  return static_cast<int>((2 * part * static_cast<std::uint64_t>(width) + whole) / (2 * whole));
}

// A row that has traffic gets a cell at least, and each direction that has
// some keeps one where the bar has room for both.
std::string Bar(const KilobyteFigures& figures, std::uint64_t largest) {
  const std::uint64_t all = AllOf(figures);
  if (all == 0) return "";
  const int cells = std::max(1, Cells(all, largest, kBarCells));
  int inCells = std::max(figures.in > 0 ? 1 : 0, Cells(figures.in, all, cells));
  if (figures.out > 0 && inCells == cells && cells > 1) --inCells;
  return Repeated(kInCell, inCells) + Repeated(kOutCell, cells - inCells);
}

std::string Line(const std::string& date, const std::string& in, const std::string& out,
                 const std::string& all) {
  return "  " + date + Padding(date, kDateColumn) + Padding(in, kFigureColumn) + in + " " +
         Padding(out, kFigureColumn) + out + " " + Padding(all, kFigureColumn) + all;
}

std::string RowLine(const HistoryRow& row, std::uint64_t largest) {
  const std::string date = row.date + (row.current ? kCurrentMark : "");
  if (!row.figures) return Line(date, kNotKnown, kNotKnown, kNotKnown);
  const KilobyteFigures& figures = *row.figures;
  const std::string line = Line(date, DisplayText(figures.in), DisplayText(figures.out),
                                DisplayText(static_cast<std::uint32_t>(AllOf(figures))));
  const std::string bar = Bar(figures, largest);
  return bar.empty() ? line : line + "  " + bar;
}

}  // namespace

std::string HistoryTable(const std::vector<HistoryRow>& rows, bool months) {
  std::uint64_t largest = 0;
  for (const HistoryRow& row : rows) {
    if (row.figures) largest = std::max(largest, AllOf(*row.figures));
  }
  std::string table = std::string("Kilobytes by ") + (months ? "month" : "day") + " (" + kInCell +
                      " in, " + kOutCell + " out; " + kNotKnown + " not known):\n";
  table += Line(months ? "month" : "date", "in", "out", "all") + "\n";
  for (const HistoryRow& row : rows) table += RowLine(row, largest) + "\n";
  return table + kCurrentMark + (months ? " this month" : " today") + ", still counting\n";
}

}  // namespace host::cli
