// Posting a notification of the program's own: the record filled and given
// to the shell, which copies it.
#pragma once

#include "platform/shell.h"

// A notification of this class and id, priority SHNP_INFORM, flags 0 and
// lParam 0, shown for `durationSeconds` with this body and title; a press on
// a button "cmd:N" of the body reaches `sink` as command N.
void PostNotification(const CLSID& notificationClass, DWORD id, LPCWSTR html, LPCWSTR title,
                      HICON icon, DWORD durationSeconds, HWND sink);

// A kilobyte figure in megabytes as the notifications show it: the figure
// in single precision, so that one above 2^24 is first rounded to a float.
double NotificationMegabytes(DWORD kilobytes);
