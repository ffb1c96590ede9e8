#include "host/cli/history_reading.h"

#include <string_view>
#include <vector>

#include "host/cli/calendar_days.h"
#include "host/cli/versioned_file.h"
#include "host/system/text_fields.h"

namespace host::cli {

namespace {

// No history holds more after its first line.
constexpr VersionedFile kHistoryFile{u"\\Windows\\history.txt", "the history file",
                                     "wenlox-history ", 1024L * 1024, "any history (1 MiB)"};

// "YYYY-MM-DD in out" or "YYYY-MM in out", then anything after a blank. A
// date that names no real day (31 February) is not a line it knows.
void TakeLine(std::string_view line, HistoryFile* history) {
  const std::vector<std::string_view> fields = SplitFields(line, ' ');
  if (fields.size() < 3) return;
  const std::optional<std::uint32_t> in = ParseDecimal<std::uint32_t>(fields[1]);
  const std::optional<std::uint32_t> out = ParseDecimal<std::uint32_t>(fields[2]);
  if (!in || !out) return;
  const KilobyteFigures figures{*in, *out};
  if (const std::optional<std::chrono::year_month> month = MonthOfText(fields[0])) {
    history->months.emplace(*month, figures);
  } else if (const std::optional<std::chrono::sys_days> day = DayOfText(fields[0])) {
    history->days.emplace(*day, figures);
  }
}

}  // namespace

std::optional<HistoryFile> ReadHistoryFile() {
  HistoryFile history;
  const FileRead read =
      ReadVersionedFile(kHistoryFile, [&](std::string_view line) { TakeLine(line, &history); });
  if (read == FileRead::Failed) return std::nullopt;
  return history;
}

}  // namespace host::cli
