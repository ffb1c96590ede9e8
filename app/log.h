// The diagnostic log of the start-up, wenlox.log at the device root.
#pragma once

#include "platform/types.h"

// Opens the log afresh (emptied); none when it cannot be opened.
void OpenLog();
// "h:m:s - text" and, when code is not 0, " - code", flushed at once, so
// that the log can be read while the program runs and the line is there
// however the program ends.
void LogLine(LPCWSTR text, INT code = 0);
// A line about a fault met while running, which a user must be able to
// find: written to the log as LogLine writes it; with no log open (it could
// not be opened, or it was closed at the end), to standard error instead.
void ReportEvent(LPCWSTR text, INT code = 0);
// Flushes and closes the log, if it is open.
void CloseLog();
