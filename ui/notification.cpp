#include "ui/notification.h"

namespace {

constexpr float kMegabytesPerKilobyte = 0.0009765625f;  // 2^-10, exact in single precision

}  // namespace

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

double NotificationMegabytes(DWORD kilobytes) {
  return static_cast<double>(static_cast<float>(kilobytes) * kMegabytesPerKilobyte);
}
