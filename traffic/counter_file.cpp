#include "traffic/counter_file.h"

#include <iterator>
#include <string>

#include "app/app_state.h"
#include "platform/files.h"
#include "platform/format.h"
#include "traffic/counters.h"

namespace {

// The values go to this file beside the counter file first, and it replaces
// the counter file only once it is written whole.
constexpr char16_t kTemporarySuffix[] = u".new";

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

INT KilobytesOf(CounterPeriod period, CounterDirection direction) {
  return static_cast<INT>(CounterValue(MakeCounterId(period, direction)));
}

}  // namespace

bool WriteCounterFile(LPCWSTR path, const INT* values, int count) {
  WCHAR temporaryPath[MAX_PATH];
  if (count < 1 || !MakeTemporaryPath(path, temporaryPath)) return false;
  std::FILE* file = _wfopen(temporaryPath, u"w");
  if (file == nullptr) return false;
  const bool written = WriteValues(file, values, count);
  const bool closed = std::fclose(file) == 0;
  if (written && closed && MoveFileExW(temporaryPath, path, MOVEFILE_REPLACE_EXISTING)) {
    return true;
  }
  DeleteFileW(temporaryPath);
  return false;
}

bool ReadCounterFile(LPCWSTR path, INT* const destinations[kCounterFileValues]) {
  std::FILE* file = _wfopen(path, u"r");
  if (file == nullptr) return false;
  std::fseek(file, 0, SEEK_SET);
  for (int index = 0; index < kCounterFileValues; ++index) {
    // Reading stops at a value that is not there: it and the later
    // destinations keep what they held.
    if (fwscanf(file, u"%d", destinations[index]) != 1) break;
  }
  std::fclose(file);
  return true;
}

void LoadCounters() {
  TrafficState& traffic = appState.traffic;
  INT* const destinations[kCounterFileValues] = {
      &traffic.dayIn,   &traffic.dayOut,   &traffic.monthIn,  &traffic.monthOut,
      &traffic.totalIn, &traffic.totalOut, &traffic.dayStamp,
  };
  ReadCounterFile(kCounterFilePath, destinations);
}

// The accumulators with the running session's kilobytes added are the day,
// month and total counters of each direction.
void SaveCounterSnapshot() {
  const INT values[kCounterFileValues] = {
      KilobytesOf(PeriodDay, DirectionIncoming),
      KilobytesOf(PeriodDay, DirectionOutgoing),
      KilobytesOf(PeriodMonth, DirectionIncoming),
      KilobytesOf(PeriodMonth, DirectionOutgoing),
      KilobytesOf(PeriodTotal, DirectionIncoming),
      KilobytesOf(PeriodTotal, DirectionOutgoing),
      appState.traffic.dayStamp,
  };
  WriteCounterFile(kCounterFilePath, values, kCounterFileValues);
}

bool WriteCounters() {
  const TrafficState& traffic = appState.traffic;
  const INT values[kCounterFileValues] = {
      traffic.dayIn,   traffic.dayOut,   traffic.monthIn,  traffic.monthOut,
      traffic.totalIn, traffic.totalOut, traffic.dayStamp,
  };
  return WriteCounterFile(kCounterFilePath, values, kCounterFileValues);
}
