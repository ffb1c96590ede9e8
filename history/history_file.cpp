#include "history/history_file.h"

#include <cerrno>
#include <iterator>

#include "platform/files.h"

namespace {

constexpr char16_t kFirstLineStart[] = u"wenlox-history ";
constexpr int kFileVersion = 1;
// Longer than any line of a history; a longer one is not a line it knows.
constexpr int kLineUnits = 128;
// Far more than 400 days and every month of a hundred years take.
constexpr long kLargestHistoryBytes = 1024L * 1024;

bool IsDigit(WCHAR unit) { return unit >= u'0' && unit <= u'9'; }

// Reads exactly `digits` decimal digits.
bool ReadDigits(LPCWSTR& cursor, int digits, DWORD* value) {
  *value = 0;
  for (int read = 0; read < digits; ++read, ++cursor) {
    if (!IsDigit(*cursor)) return false;
    *value = *value * 10 + static_cast<DWORD>(*cursor - u'0');
  }
  return true;
}

// Reads an unsigned 32-bit decimal of one digit or more.
bool ReadFigure(LPCWSTR& cursor, DWORD* value) {
  if (!IsDigit(*cursor)) return false;
  unsigned long long figure = 0;
  while (IsDigit(*cursor)) {
    figure = figure * 10 + static_cast<unsigned>(*cursor++ - u'0');
    if (figure > 0xFFFFFFFFull) return false;
  }
  *value = static_cast<DWORD>(figure);
  return true;
}

bool Expect(LPCWSTR& cursor, WCHAR unit) {
  if (*cursor != unit) return false;
  ++cursor;
  return true;
}

// "YYYY-MM-DD in out" or "YYYY-MM in out", then anything after a blank.
bool ReadEntry(LPCWSTR line, HistoryEntry* entry) {
  LPCWSTR cursor = line;
  DWORD year = 0, month = 0, day = 0;
  if (!ReadDigits(cursor, 4, &year) || !Expect(cursor, u'-') || !ReadDigits(cursor, 2, &month)) {
    return false;
  }
  if (*cursor == u'-' && !(++cursor, ReadDigits(cursor, 2, &day) && day >= 1 && day <= 31)) {
    return false;
  }
  if (month < 1 || month > 12 || !Expect(cursor, u' ')) return false;
  DWORD in = 0, out = 0;
  if (!ReadFigure(cursor, &in) || !Expect(cursor, u' ') || !ReadFigure(cursor, &out)) {
    return false;
  }
  if (*cursor != 0 && *cursor != u' ' && *cursor != u'\r' && *cursor != u'\n') return false;
  *entry = HistoryEntry{static_cast<WORD>(year), static_cast<BYTE>(month), static_cast<BYTE>(day),
                        in, out};
  return true;
}

bool IsFirstLine(LPCWSTR line) {
  LPCWSTR cursor = line;
  for (LPCWSTR expected = kFirstLineStart; *expected != 0; ++expected) {
    if (!Expect(cursor, *expected)) return false;
  }
  DWORD version = 0;
  return ReadFigure(cursor, &version) && version >= 1 &&
         (*cursor == 0 || *cursor == u'\r' || *cursor == u'\n');
}

// Days and months apart, each in order of date; a month's line sorts after
// the days of that month.
long DateKey(const HistoryEntry& entry) {
  return (static_cast<long>(entry.year) * 13 + entry.month) * 33 + (entry.day ? entry.day : 32);
}

// Inserts into `entries` in order, unless an entry of that date is there;
// then drops the oldest beyond `kept`. Answers whether it was inserted.
bool Insert(HistoryEntry* entries, int* count, int kept, const HistoryEntry& entry) {
  int place = *count;
  while (place > 0 && DateKey(entries[place - 1]) > DateKey(entry)) --place;
  if (place > 0 && DateKey(entries[place - 1]) == DateKey(entry)) return false;
  for (int index = *count; index > place; --index) entries[index] = entries[index - 1];
  entries[place] = entry;
  ++*count;
  if (*count <= kept) return true;
  for (int index = 1; index < *count; ++index) entries[index - 1] = entries[index];
  --*count;
  return true;
}

// The rest of a line longer than the buffer is not a line of its own.
void SkipRestOfLine(WCHAR (&line)[kLineUnits], FileStream* file, long* bytes) {
  while (line[0] != 0 && line[std::char_traits<char16_t>::length(line) - 1] != u'\n') {
    if (fgetws(line, kLineUnits, file) == nullptr) return;
    *bytes += static_cast<long>(std::char_traits<char16_t>::length(line));
  }
}

}  // namespace

HistoryRead ReadHistory(History* history) {
  history->dayCount = 0;
  history->monthCount = 0;
  FileStream* file = _wfopen(kHistoryFilePath, u"r");
  if (file == nullptr) return errno == ENOENT ? HistoryMissing : HistoryDamaged;
  WCHAR line[kLineUnits];
  bool whole = fgetws(line, kLineUnits, file) != nullptr && IsFirstLine(line);
  long bytes = 0;
  while (whole && fgetws(line, kLineUnits, file) != nullptr) {
    bytes += static_cast<long>(std::char_traits<char16_t>::length(line));
    HistoryEntry entry{};
    const bool known = ReadEntry(line, &entry);
    SkipRestOfLine(line, file, &bytes);
    whole = bytes <= kLargestHistoryBytes;
    if (known) AddToHistory(history, entry);
  }
  fclose(file);
  return whole ? HistoryWhole : HistoryDamaged;
}

int WriteHistory(const History& history) {
  FileStream* file = _wfopen(kHistoryFilePath, u"w");
  if (file == nullptr) return errno;
  bool written = fwprintf(file, u"%s%d\n", kFirstLineStart, kFileVersion) >= 0;
  // Oldest first, each month after its days.
  int day = 0, month = 0;
  while (written && (day < history.dayCount || month < history.monthCount)) {
    const bool dayNext =
        month == history.monthCount ||
        (day < history.dayCount && DateKey(history.days[day]) < DateKey(history.months[month]));
    const HistoryEntry& entry = dayNext ? history.days[day++] : history.months[month++];
    written = (entry.day != 0 ? fwprintf(file, u"%04d-%02d-%02d %u %u\n", entry.year, entry.month,
                                         entry.day, entry.inKb, entry.outKb)
                              : fwprintf(file, u"%04d-%02d %u %u\n", entry.year, entry.month,
                                         entry.inKb, entry.outKb)) >= 0;
  }
  int reason = written ? 0 : (errno != 0 ? errno : EIO);
  if (fclose(file) != 0 && reason == 0) reason = errno != 0 ? errno : EIO;
  return reason;
}

bool AddToHistory(History* history, const HistoryEntry& entry) {
  if (entry.day != 0) return Insert(history->days, &history->dayCount, kHistoryDays, entry);
  return Insert(history->months, &history->monthCount, kHistoryMonths, entry);
}
