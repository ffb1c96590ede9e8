// The notifications on show, as the shell's files share them.
#pragma once

#include "host/shell/shell_records.h"

namespace host {

// The notification whose bubble this window is; null for none.
const NotificationRecord* NotificationOfBubble(HWND bubble);
// Its duration is over: the notification goes with its bubble.
void ExpireNotification(HWND bubble);
// Forgets them all at power-off (their windows are gone by then).
void ForgetNotifications();

}  // namespace host
