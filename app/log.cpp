#include "app/log.h"

#include "app/app_state.h"
#include "platform/files.h"
#include "platform/time.h"

namespace {

void WriteLine(FileStream* stream, LPCWSTR text, INT code) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  if (code != 0) {
    fwprintf(stream, u"%d:%d:%d - %s - %d\n", now.wHour, now.wMinute, now.wSecond, text, code);
  } else {
    fwprintf(stream, u"%d:%d:%d - %s\n", now.wHour, now.wMinute, now.wSecond, text);
  }
  // Each line reaches the file at once, so that the log can be read while
  // the program runs.
  fflush(stream);
}

}  // namespace

void OpenLog() { appState.logFile = _wfopen(u"wenlox.log", u"w"); }

void LogLine(LPCWSTR text, INT code) {
  if (appState.logFile == nullptr) return;
  WriteLine(appState.logFile, text, code);
}

void ReportEvent(LPCWSTR text, INT code) {
  WriteLine(appState.logFile != nullptr ? appState.logFile : _getstdfilex(2), text, code);
}

void CloseLog() {
  if (appState.logFile == nullptr) return;
  fflush(appState.logFile);
  fclose(appState.logFile);
  appState.logFile = nullptr;
}
