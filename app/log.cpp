#include "app/log.h"

#include <cstdio>

#include "app/app_state.h"
#include "platform/files.h"
#include "platform/time.h"

namespace {

void WriteLine(std::FILE* stream, LPCWSTR text, INT code) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  std::fprintf(stream, "%d:%d:%d - ", now.wHour, now.wMinute, now.wSecond);
  // The log is 8-bit text; our texts are plain ASCII, written unit by unit.
  for (LPCWSTR unit = text; *unit != 0; ++unit) {
    std::fputc(static_cast<char>(*unit), stream);
  }
  if (code != 0) std::fprintf(stream, " - %d", code);
  std::fputc('\n', stream);
  // Each line reaches the file at once, so that the log can be read while
  // the program runs.
  std::fflush(stream);
}

}  // namespace

void OpenLog() { appState.logFile = _wfopen(u"wenlox.log", u"w"); }

void LogLine(LPCWSTR text, INT code) {
  if (appState.logFile == nullptr) return;
  WriteLine(appState.logFile, text, code);
}

void ReportEvent(LPCWSTR text, INT code) {
  WriteLine(appState.logFile != nullptr ? appState.logFile : stderr, text, code);
}

void CloseLog() {
  if (appState.logFile == nullptr) return;
  std::fflush(appState.logFile);
  std::fclose(appState.logFile);
  appState.logFile = nullptr;
}
