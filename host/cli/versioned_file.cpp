#include "host/cli/versioned_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "host/cli/counter_report.h"
#include "host/system/device_paths.h"
#include "host/system/diagnostics.h"
#include "host/system/regular_files.h"
#include "host/system/text_fields.h"

namespace host::cli {

namespace {

// No line of the program's files is longer.
constexpr int kLineBytes = 128;

// The line without its end.
std::string_view Trimmed(const char* line) {
  std::string_view text(line);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

bool IsFirstLine(std::string_view line, std::string_view start) {
  return line.starts_with(start) && ParseDecimal<int>(line.substr(start.size()), 1).has_value();
}

// Reads the lines after the first; false when they are more than any such
// file holds.
bool ReadLines(std::FILE* stream, long largestBytes,
               const std::function<void(std::string_view line)>& takeLine) {
  char line[kLineBytes];
  long bytes = 0;
  bool longLine = false;  // the rest of a line longer than the buffer
  while (std::fgets(line, sizeof line, stream) != nullptr) {
    const std::size_t length = std::strlen(line);
    bytes += static_cast<long>(length);
    if (bytes > largestBytes) return false;
    const bool ended = length > 0 && line[length - 1] == '\n';
    if (!longLine && ended) takeLine(Trimmed(line));
    longLine = !ended;
  }
  return true;
}

FileRead Damaged(const std::string& path, const std::string& why) {
  Say(path + " is damaged: " + why);
  return FileRead::Failed;
}

}  // namespace

FileRead ReadVersionedFile(const VersionedFile& file,
                           const std::function<void(std::string_view line)>& takeLine) {
  const std::optional<std::string> path = HostPathOf(file.devicePath);
  if (!path) {
    SayNoHome(file.name);
    return FileRead::Failed;
  }
  std::FILE* stream = files::OpenReadingStream(*path);
  // Nor is there one when its folder is missing, or a file is in its place.
  if (stream == nullptr) {
    return errno == ENOENT || errno == ENOTDIR ? FileRead::Missing : FileRead::Failed;
  }
  char first[kLineBytes];
  const bool known = std::fgets(first, sizeof first, stream) != nullptr &&
                     IsFirstLine(Trimmed(first), file.firstLineStart);
  const bool bounded = known && ReadLines(stream, file.largestBytes, takeLine);
  const int readError = std::ferror(stream) ? errno : 0;
  std::fclose(stream);
  if (readError != 0) {
    Say("cannot read " + *path + ": " + ReasonOf(readError));
    return FileRead::Failed;
  }
  if (!known) {
    return Damaged(*path,
                   "its first line is not \"" + std::string(file.firstLineStart) + "<version>\"");
  }
  if (!bounded) {
    return Damaged(*path, "it is larger than " + std::string(file.largestText));
  }
  return FileRead::Read;
}

}  // namespace host::cli
