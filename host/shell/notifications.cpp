// SHNotificationAdd and SHNotificationRemove: the notifications on show,
// each with its bubble, and the record of every removal asked for.
#include <algorithm>
#include <cstring>

#include "host/shell/bubble_window.h"
#include "host/shell/notification_store.h"
#include "host/system/coordinates.h"
#include "platform/windows.h"

namespace host {
namespace {

// The program removes its bubble every fifth tick for as long as it runs:
// only the latest removals are kept, so that the record does not grow. Its
// room is made when the process starts, so that no tick allocates it.
constexpr std::size_t kRemovalsKept = 64;

std::vector<NotificationRecord> notifications;
std::vector<NotificationRemoval> removals = [] {
  std::vector<NotificationRemoval> room;
  room.reserve(kRemovalsKept);
  return room;
}();

void RecordRemoval(const NotificationRemoval& removal) {
  if (removals.size() >= kRemovalsKept) removals.erase(removals.begin());
  removals.push_back(removal);
}

bool SameClass(const CLSID& a, const CLSID& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::vector<NotificationRecord>::iterator Find(const CLSID& notificationClass, DWORD id) {
  return std::find_if(notifications.begin(), notifications.end(), [&](const auto& notification) {
    return notification.id == id && SameClass(notification.notificationClass, notificationClass);
  });
}

// The record leaves the list before its window goes, so that the window's
// last messages find no notification.
void Remove(std::vector<NotificationRecord>::iterator notification) {
  const HWND window = notification->window;
  notifications.erase(notification);
  if (window != HWND{}) DestroyWindow(window);
}

NotificationRecord CopyOf(const SHNOTIFICATIONDATA& data) {
  NotificationRecord copy;
  copy.notificationClass = data.clsid;
  copy.id = data.dwID;
  copy.priority = data.npPriority;
  copy.durationSeconds = data.csDuration;
  copy.icon = data.hicon;
  copy.flags = data.grfFlags;
  copy.sink = data.hwndSink;
  copy.lParam = data.lParam;
  copy.title = data.pszTitle != nullptr ? data.pszTitle : u"";
  copy.html = data.pszHTML != nullptr ? data.pszHTML : u"";
  copy.layout = LayOutBubble(copy.html);
  return copy;
}

}  // namespace

const std::vector<NotificationRecord>& Notifications() { return notifications; }
const std::vector<NotificationRemoval>& NotificationRemovals() { return removals; }

const NotificationRecord* NotificationOfBubble(HWND bubble) {
  const auto found = std::find_if(notifications.begin(), notifications.end(),
                                  [bubble](const auto& shown) { return shown.window == bubble; });
  return found == notifications.end() ? nullptr : &*found;
}

void ExpireNotification(HWND bubble) {
  const auto found = std::find_if(notifications.begin(), notifications.end(),
                                  [bubble](const auto& shown) { return shown.window == bubble; });
  if (found != notifications.end()) Remove(found);
}

bool CloseBubblesOnPressOutside(int x, int y) {
  bool shown = false;
  for (const NotificationRecord& notification : notifications) {
    RECT place{};
    if (notification.window == HWND{} || !GetWindowRect(notification.window, &place)) continue;
    if (RectContains(place, x, y)) return false;
    shown = true;
  }
  if (!shown) return false;
  while (!notifications.empty()) Remove(notifications.begin());
  return true;
}

void ForgetNotifications() {
  notifications.clear();
  removals.clear();
}

}  // namespace host

// Every priority pops up at once, as SHNP_INFORM does.
LONG SHNotificationAdd(const SHNOTIFICATIONDATA* data) {
  if (data == nullptr || data->cbStruct != SHNOTIFICATIONDATA_SIZE) {
    return static_cast<LONG>(E_INVALIDARG);
  }
  host::NotificationRecord notification = host::CopyOf(*data);
  const auto shown = host::Find(notification.notificationClass, notification.id);
  if (shown != host::notifications.end()) host::Remove(shown);
  notification.window = host::ShowBubble(notification);
  host::notifications.push_back(std::move(notification));
  return 0;
}

LONG SHNotificationRemove(const CLSID* notificationClass, DWORD id) {
  if (notificationClass == nullptr) return static_cast<LONG>(E_INVALIDARG);
  const auto found = host::Find(*notificationClass, id);
  const bool wasShown = found != host::notifications.end();
  host::RecordRemoval({*notificationClass, id, wasShown});
  if (!wasShown) return static_cast<LONG>(E_INVALIDARG);
  host::Remove(found);
  return 0;
}
