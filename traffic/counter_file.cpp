#include "traffic/counter_file.h"

#include <algorithm>
#include <cerrno>

#include "app/app_state.h"
#include "app/log.h"
#include "plan/plan.h"
#include "platform/files.h"
#include "traffic/counters.h"
#include "traffic/session_link.h"

namespace {

// Writes "%d" and then " %d" for every further value; false as soon as the
// stream refuses a value or cannot flush them to the file.
bool WriteValues(FileStream* file, const INT* values, int count) {
  for (int index = 0; index < count; ++index) {
    if (fwprintf(file, index == 0 ? u"%d" : u" %d", values[index]) < 0) return false;
  }
  return fflush(file) == 0;
}

// 0 when the file was written; otherwise the C library's error number of
// what refused it. The platform's stream replaces the file whole when it
// is closed, and leaves it as it was when it cannot.
int WriteCounterFileReason(LPCWSTR path, const INT* values, int count) {
  if (count < 1) return EINVAL;
  FileStream* file = _wfopen(path, u"w");
  if (file == nullptr) return errno;
  const bool written = WriteValues(file, values, count);
  int reason = written ? 0 : errno;
  if (fclose(file) != 0 && reason == 0) reason = errno;
  return reason;
}

INT KilobytesOf(CounterPeriod period, CounterDirection direction) {
  return static_cast<INT>(CounterValue(MakeCounterId(period, direction)));
}

// A held link's three values, in the file's order: handle, received, sent.
int AppendHeldLink(const HeldLink& held, INT* values, int count) {
  values[count++] = static_cast<INT>(held.link);
  values[count++] = static_cast<INT>(held.received);
  values[count++] = static_cast<INT>(held.sent);
  return count;
}

// The seven values, then the links the counters hold part of: the
// session's own first, as far as the figures hold it, then the others.
CounterFileContent ContentToWrite() {
  const TrafficState& traffic = appState.traffic;
  CounterFileContent content{
      kCounterFileValues,
      {
          KilobytesOf(PeriodDay, DirectionIncoming),
          KilobytesOf(PeriodDay, DirectionOutgoing),
          KilobytesOf(PeriodMonth, DirectionIncoming),
          KilobytesOf(PeriodMonth, DirectionOutgoing),
          KilobytesOf(PeriodTotal, DirectionIncoming),
          KilobytesOf(PeriodTotal, DirectionOutgoing),
          traffic.dayStamp,
      },
  };
  if (traffic.online) {
    content.count = AppendHeldLink(FollowedLinkAsWritten(), content.values, content.count);
  }
  for (const HeldLink& held : traffic.heldLinks) {
    if (content.count == kCounterFileLargestValues) break;
    if (held.link == HRASCONN{} || (traffic.online && held.link == traffic.link)) continue;
    content.count = AppendHeldLink(held, content.values, content.count);
  }
  return content;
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

bool SameContent(const CounterFileContent& left, const CounterFileContent& right) {
  return left.count == right.count &&
         std::equal(left.values, left.values + left.count, right.values);
}

}  // namespace

bool WriteCounterFile(LPCWSTR path, const INT* values, int count) {
  return WriteCounterFileReason(path, values, count) == 0;
}

int ReadCounterFile(LPCWSTR path, INT* const* destinations, int count) {
  FileStream* file = _wfopen(path, u"r");
  if (file == nullptr) return -1;
  fseek(file, 0, SEEK_SET);
  int read = 0;
  while (read < count && fwscanf(file, u"%d", destinations[read]) == 1) ++read;
  fclose(file);
  return read;
}

void LoadCounters() {
  TrafficState& traffic = appState.traffic;
  INT links[kHeldLinks * kValuesPerHeldLink] = {};
  INT* destinations[kCounterFileLargestValues] = {
      &traffic.dayIn,   &traffic.dayOut,   &traffic.monthIn,  &traffic.monthOut,
      &traffic.totalIn, &traffic.totalOut, &traffic.dayStamp,
  };
  for (int index = 0; index < kHeldLinks * kValuesPerHeldLink; ++index) {
    destinations[kCounterFileValues + index] = &links[index];
  }
  const int read = ReadCounterFile(kCounterFilePath, destinations, kCounterFileLargestValues);
  const int heldLinks = (read - kCounterFileValues) / kValuesPerHeldLink;
  int kept = 0;
  for (int index = 0; index < heldLinks; ++index) {
    const INT* values = &links[static_cast<std::size_t>(index) * kValuesPerHeldLink];
    const auto link = static_cast<HRASCONN>(values[0]);
    if (link == HRASCONN{}) continue;
    traffic.heldLinks[kept++] =
        HeldLink{link, static_cast<DWORD>(values[2]), static_cast<DWORD>(values[1])};
  }
}

bool SaveCounterSnapshot() {
  TakeFirstReading();
  TrafficState& traffic = appState.traffic;
  const CounterFileContent content = ContentToWrite();
  // A file behind is written whatever it would hold, so that the log tells
  // when it is up to date again.
  if (!traffic.fileBehind && SameContent(content, traffic.fileContent)) return true;
  if (!NoteWrite(WriteCounterFileReason(kCounterFilePath, content.values, content.count))) {
    return false;
  }
  traffic.fileContent = content;
  // The plan agrees with the counter file as written.
  SavePlan();
  return true;
}
