#include "host/cli/history_reading.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "host/system/device_paths.h"
#include "host/system/diagnostics.h"
#include "host/system/regular_files.h"
#include "host/system/text_fields.h"

namespace host::cli {

namespace {

constexpr char16_t kHistoryFile[] = u"\\Windows\\history.txt";
constexpr std::string_view kFirstLineStart = "wenlox-history ";
// The program's bounds: no line of a history is longer, and no history
// holds more after its first line.
constexpr int kLineBytes = 128;
constexpr long kLargestHistoryBytes = 1024L * 1024;

// The line without its end.
std::string_view Trimmed(const char* line) {
  std::string_view text(line);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

bool IsFirstLine(std::string_view line) {
  return line.starts_with(kFirstLineStart) &&
         ParseDecimal<int>(line.substr(kFirstLineStart.size()), 1).has_value();
}

std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t count, int lowest,
                          int highest) {
  return ParseDecimal(text.substr(at, count), lowest, highest);
}

// "YYYY-MM-DD in out" or "YYYY-MM in out", then anything after a blank. A
// date that names no real day (31 February) is not a line it knows.
void TakeLine(std::string_view line, HistoryFile* history) {
  const std::vector<std::string_view> fields = SplitFields(line, ' ');
  if (fields.size() < 3) return;
  const std::string_view date = fields[0];
  const std::optional<std::uint32_t> in = ParseDecimal<std::uint32_t>(fields[1]);
  const std::optional<std::uint32_t> out = ParseDecimal<std::uint32_t>(fields[2]);
  if ((date.size() != 7 && date.size() != 10) || date[4] != '-' || !in || !out) return;
  const std::optional<int> year = Digits(date, 0, 4, 0, 9999);
  const std::optional<int> month = Digits(date, 5, 2, 1, 12);
  if (!year || !month) return;
  const std::chrono::year_month yearMonth = std::chrono::year{*year} / *month;
  const KilobyteFigures figures{*in, *out};
  if (date.size() == 7) {
    history->months.emplace(yearMonth, figures);
    return;
  }
  const std::optional<int> day = date[7] == '-' ? Digits(date, 8, 2, 1, 31) : std::nullopt;
  if (!day || !(yearMonth / *day).ok()) return;
  history->days.emplace(std::chrono::sys_days(yearMonth / *day), figures);
}

// Reads the lines after the first; false when they are more than any
// history holds.
bool ReadLines(std::FILE* stream, HistoryFile* history) {
  char line[kLineBytes];
  long bytes = 0;
  bool longLine = false;  // the rest of a line longer than the buffer
  while (std::fgets(line, sizeof line, stream) != nullptr) {
    const std::size_t length = std::strlen(line);
    bytes += static_cast<long>(length);
    if (bytes > kLargestHistoryBytes) return false;
    const bool ended = length > 0 && line[length - 1] == '\n';
    if (!longLine && ended) TakeLine(Trimmed(line), history);
    longLine = !ended;
  }
  return true;
}

std::optional<HistoryFile> Damaged(const std::string& path, const std::string& why) {
  Say(path + " is damaged: " + why);
  return std::nullopt;
}

}  // namespace

std::optional<HistoryFile> ReadHistoryFile() {
  const std::optional<std::string> path = HostPathOf(kHistoryFile);
  if (!path) return HistoryFile{};
  std::FILE* stream = files::OpenReadingStream(*path);
  // Nor is there one when its folder is missing, or a file is in its place.
  if (stream == nullptr) {
    if (errno == ENOENT || errno == ENOTDIR) return HistoryFile{};
    return std::nullopt;
  }
  char first[kLineBytes];
  const bool known =
      std::fgets(first, sizeof first, stream) != nullptr && IsFirstLine(Trimmed(first));
  HistoryFile history;
  const bool bounded = known && ReadLines(stream, &history);
  const int readError = std::ferror(stream) ? errno : 0;
  std::fclose(stream);
  if (readError != 0) {
    Say("cannot read " + *path + ": " + ReasonOf(readError));
    return std::nullopt;
  }
  if (!known) return Damaged(*path, "its first line is not \"wenlox-history <version>\"");
  if (!bounded) return Damaged(*path, "it is larger than any history (1 MiB)");
  return history;
}

}  // namespace host::cli
