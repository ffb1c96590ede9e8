#include "ui/notification.h"

// The record lives for the call only: the shell copies it.
void PostNotification(const CLSID& notificationClass, DWORD id, LPCWSTR html, LPCWSTR title,
                      HICON icon, DWORD durationSeconds, HWND sink) {
  SHNOTIFICATIONDATA record{};
  record.cbStruct = SHNOTIFICATIONDATA_SIZE;
  record.dwID = id;
  record.npPriority = SHNP_INFORM;
  record.csDuration = durationSeconds;
  record.hicon = icon;
  record.grfFlags = 0;
  record.clsid = notificationClass;
  record.hwndSink = sink;
  record.pszHTML = html;
  record.pszTitle = title;
  record.lParam = 0;
  SHNotificationAdd(&record);
}
