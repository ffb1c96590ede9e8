// The context menu of a tap-and-hold: Connect or Disconnect, Settings,
// History, Data plan and Exit, in the current language.
#pragma once

#include "platform/types.h"

inline constexpr WORD kContextMenuResource = 102;
inline constexpr int kMenuLabelUnits = 30;
inline constexpr int kMenuGapBelowAnchor = 3;  // pixels at scale 1

// Shows menu 102 with its top-left corner at the anchor's left edge, a
// little below its bottom edge, owned by the display window; returns when
// the menu closes. A chosen item reaches the display window afterwards as
// its command.
void ShowContextMenu(const RECT& anchor);
