#include "history/closed_days.h"

#include "app/app_state.h"
#include "app/log.h"
#include "history/history_file.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "platform/windows.h"

namespace {

constexpr char16_t kDamagedText[] =
    u"\\Windows\\history.txt is damaged: it is kept as \\Windows\\history.txt.bad, and a new "
    u"history begins";

// The damaged file goes aside, so that nothing of it is lost, and the
// history begins again empty.
void SetDamagedHistoryAside(History* history) {
  MoveFileExW(kHistoryFilePath, kDamagedHistoryPath, MOVEFILE_REPLACE_EXISTING);
  OutputDebugStringW(kDamagedText);
  history->dayCount = 0;
  history->monthCount = 0;
}

HistoryEntry EntryOf(const SYSTEMTIME& date, bool month, INT in, INT out) {
  return HistoryEntry{date.wYear, static_cast<BYTE>(date.wMonth),
                      static_cast<BYTE>(month ? 0 : date.wDay), static_cast<DWORD>(in),
                      static_cast<DWORD>(out)};
}

}  // namespace

void KeepClosedDay(const ClosedDay& closed) {
  if (appState.settings.history == 0) return;
  // The file is read whole once a day; its buffer lives for this call only.
  auto* history = static_cast<History*>(LocalAlloc(LPTR, sizeof(History)));
  if (history == nullptr) return;
  if (ReadHistory(history) == HistoryDamaged) SetDamagedHistoryAside(history);
  bool changed = AddToHistory(history, EntryOf(closed.date, false, closed.dayIn, closed.dayOut));
  if (closed.monthCloses) {
    changed |= AddToHistory(history, EntryOf(closed.date, true, closed.monthIn, closed.monthOut));
  }
  // A day closed again (a start after a kill) adds nothing: the file stays.
  const int reason = changed ? WriteHistory(*history) : 0;
  if (reason != 0) ReportEvent(u"history file not written", reason);
  LocalFree(history);
}
