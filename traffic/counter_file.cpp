#include "traffic/counter_file.h"

#include <cerrno>
#include <iterator>
#include <string>

#include "app/app_state.h"
#include "app/log.h"
#include "platform/files.h"
#include "platform/format.h"
#include "traffic/counters.h"

namespace {

// The values go to this file beside the counter file first, and it replaces
// the counter file only once it is written whole.
constexpr char16_t kTemporarySuffix[] = u".new";
constexpr DWORD kPartOfKilobyte = 1023;

bool MakeTemporaryPath(LPCWSTR path, WCHAR (&temporaryPath)[MAX_PATH]) {
  const std::size_t length = std::char_traits<char16_t>::length(path);
  if (length + std::size(kTemporarySuffix) > MAX_PATH) return false;
  wsprintfW(temporaryPath, u"%s%s", path, kTemporarySuffix);
  return true;
}

// Writes "%d" and then " %d" for every further value; false as soon as the
// stream refuses a value or cannot flush them to the file.
bool WriteValues(std::FILE* file, const INT* values, int count) {
  for (int index = 0; index < count; ++index) {
    if (fwprintf(file, index == 0 ? u"%d" : u" %d", values[index]) < 0) return false;
  }
  return std::fflush(file) == 0;
}

// 0 when the file was written; otherwise why not: the C library's error
// number when a stream refused, the platform's error code when the new file
// could not replace the old one.
int WriteCounterFileReason(LPCWSTR path, const INT* values, int count) {
  WCHAR temporaryPath[MAX_PATH];
  if (count < 1 || !MakeTemporaryPath(path, temporaryPath)) return EINVAL;
  std::FILE* file = _wfopen(temporaryPath, u"w");
  if (file == nullptr) return errno;
  const bool written = WriteValues(file, values, count);
  int reason = written ? 0 : errno;
  if (std::fclose(file) != 0 && reason == 0) reason = errno;
  if (reason == 0 && MoveFileExW(temporaryPath, path, MOVEFILE_REPLACE_EXISTING)) return 0;
  if (reason == 0) reason = static_cast<int>(GetLastError());
  DeleteFileW(temporaryPath);
  return reason;
}

INT KilobytesOf(CounterPeriod period, CounterDirection direction) {
  return static_cast<INT>(CounterValue(MakeCounterId(period, direction)));
}

// The link's total that the figures hold: the session's bytes count in
// whole kilobytes, and the rest of a kilobyte is counted again by a program
// that goes on with the link. Were that rest more than the total (the count
// wrapped a moment ago), the whole total is taken: less than a kilobyte is
// lost rather than the whole session counted twice.
DWORD IncludedTotal(DWORD linkTotal, DWORD sessionBytes) {
  const DWORD rest = sessionBytes & kPartOfKilobyte;
  return rest <= linkTotal ? linkTotal - rest : linkTotal;
}

// A file that falls behind the counters is said once, and so is the write
// that brings it up to date again.
bool NoteWrite(int reason) {
  bool& behind = appState.traffic.fileBehind;
  if (reason == 0) {
    if (behind) ReportEvent(u"counter file written again");
    behind = false;
    return true;
  }
  if (!behind) ReportEvent(u"counter file not written", reason);
  behind = true;
  return false;
}

}  // namespace

bool WriteCounterFile(LPCWSTR path, const INT* values, int count) {
  return WriteCounterFileReason(path, values, count) == 0;
}

int ReadCounterFile(LPCWSTR path, INT* const* destinations, int count) {
  std::FILE* file = _wfopen(path, u"r");
  if (file == nullptr) return -1;
  std::fseek(file, 0, SEEK_SET);
  int read = 0;
  while (read < count && fwscanf(file, u"%d", destinations[read]) == 1) ++read;
  std::fclose(file);
  return read;
}

void LoadCounters() {
  TrafficState& traffic = appState.traffic;
  INT link = 0;
  INT received = 0;
  INT sent = 0;
  INT* const destinations[kCounterFileSessionValues] = {
      &traffic.dayIn,    &traffic.dayOut,
      &traffic.monthIn,  &traffic.monthOut,
      &traffic.totalIn,  &traffic.totalOut,
      &traffic.dayStamp, &link,
      &received,         &sent,
  };
  const int read = ReadCounterFile(kCounterFilePath, destinations, kCounterFileSessionValues);
  if (read != kCounterFileSessionValues) return;
  traffic.savedSession = SavedSession{static_cast<HRASCONN>(link), static_cast<DWORD>(sent),
                                      static_cast<DWORD>(received)};
}

bool SaveCounterSnapshot() {
  const TrafficState& traffic = appState.traffic;
  const INT values[kCounterFileSessionValues] = {
      KilobytesOf(PeriodDay, DirectionIncoming),
      KilobytesOf(PeriodDay, DirectionOutgoing),
      KilobytesOf(PeriodMonth, DirectionIncoming),
      KilobytesOf(PeriodMonth, DirectionOutgoing),
      KilobytesOf(PeriodTotal, DirectionIncoming),
      KilobytesOf(PeriodTotal, DirectionOutgoing),
      traffic.dayStamp,
      static_cast<INT>(traffic.link),
      static_cast<INT>(IncludedTotal(traffic.linkReceived, traffic.sessionReceived)),
      static_cast<INT>(IncludedTotal(traffic.linkSent, traffic.sessionSent)),
  };
  const int count = traffic.online ? kCounterFileSessionValues : kCounterFileValues;
  return NoteWrite(WriteCounterFileReason(kCounterFilePath, values, count));
}
