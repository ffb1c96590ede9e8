// --history's forms for scripts: JSON and CSV.
#include <string>
#include <vector>

#include "host/cli/history_rows.h"
#include "host/cli/json_text.h"

namespace host::cli {

namespace {

constexpr int kJsonVersion = 1;

// `value` counts only when there are figures; else the result is null, so that a script can tell
// not known from 0. The cast loses nothing: two 32-bit figures add up to at most 8589934590.
std::string FigureJson(const std::optional<KilobyteFigures>& figures, std::uint64_t value) {
  return figures ? json::Number(static_cast<std::int64_t>(value)) : json::kNull;
}

std::string RowJson(const HistoryRow& row) {
  const std::optional<KilobyteFigures>& figures = row.figures;
  // Zeros stand in for absent figures only so that the calls below have a value to pass;
  // FigureJson drops them.
  const KilobyteFigures known = figures.value_or(KilobyteFigures{});
  return json::Object({{"date", json::String(row.date)},
                       {"in_kb", FigureJson(figures, known.in)},
                       {"out_kb", FigureJson(figures, known.out)},
                       {"all_kb", FigureJson(figures, AllOf(known))},
                       {"current", json::Boolean(row.current)}});
}

}  // namespace

std::string HistoryJson(const std::vector<HistoryRow>& rows, bool months) {
  std::vector<std::string> items;
  items.reserve(rows.size());
  for (const HistoryRow& row : rows) items.push_back(RowJson(row));
  return json::Object({{"version", json::Number(kJsonVersion)},
                       {months ? "months" : "days", json::Array(items)}}) +
         "\n";
}

std::string HistoryCsv(const std::vector<HistoryRow>& rows) {
  std::string csv = "date,in_kb,out_kb,all_kb\n";
  for (const HistoryRow& row : rows) {
    csv += row.date + ",";
    if (row.figures) {
      csv += std::to_string(row.figures->in) + "," + std::to_string(row.figures->out) + "," +
             std::to_string(AllOf(*row.figures));
    } else {
      // Two more commas after the date's own keep the row at four fields: "2027-01-04,,," beside
      // "2027-01-04,1520,230,1750" for a known one.
      csv += ",,";
    }
    csv += "\n";
  }
  return csv;
}

}  // namespace host::cli
