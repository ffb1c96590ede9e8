#include "app/log.h"

#include <cstdio>

#include "app/app_state.h"
#include "platform/files.h"
#include "platform/time.h"

void OpenLog() { appState.logFile = _wfopen(u"wenlox.log", u"w"); }

void LogLine(LPCWSTR text, INT code) {
  std::FILE* log = appState.logFile;
  if (log == nullptr) return;
  SYSTEMTIME now{};
  GetLocalTime(&now);
  std::fprintf(log, "%d:%d:%d - ", now.wHour, now.wMinute, now.wSecond);
  // The log is 8-bit text; our texts are plain ASCII, written unit by unit.
  for (LPCWSTR unit = text; *unit != 0; ++unit) {
    std::fputc(static_cast<char>(*unit), log);
  }
  if (code != 0) std::fprintf(log, " - %d", code);
  std::fputc('\n', log);
}

void CloseLog() {
  if (appState.logFile == nullptr) return;
  std::fflush(appState.logFile);
  std::fclose(appState.logFile);
  appState.logFile = nullptr;
}
