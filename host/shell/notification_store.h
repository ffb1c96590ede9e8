// The notifications on show, as the shell's files share them.
#pragma once

#include "host/shell/shell_records.h"

namespace host {

// The notification whose bubble this window is; null for none.
const NotificationRecord* NotificationOfBubble(HWND bubble);
// Its duration is over: the notification goes with its bubble.
void ExpireNotification(HWND bubble);
// A press at a screen point outside every bubble closes them all, as on the
// device, and answers true: the press does nothing else. With no bubble
// shown, or on one, it answers false and the press goes on.
bool CloseBubblesOnPressOutside(int x, int y);
// Forgets them all at power-off (their windows are gone by then).
void ForgetNotifications();

}  // namespace host
