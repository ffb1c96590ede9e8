// The statistics bubble: the session's, the day's, the month's and the
// all-time figures as an HTML notification, with its buttons.
#pragma once

#include "platform/types.h"

inline constexpr DWORD kBubbleSeconds = 10;
inline constexpr int kSessionLineUnits = 100;
// The longest body: the Russian one, offline, of the largest figures, with
// the data plan's line and both its marks.
inline constexpr int kBubbleHtmlUnits = 768;

// Composes the bubble from the state as it is now, in the current
// language, and posts it.
void ShowStatisticsBubble();
// Posts the bubble of the program's identity with this body and title.
void PostBubble(LPCWSTR html, LPCWSTR title, HICON icon, DWORD durationSeconds, HWND sink);
