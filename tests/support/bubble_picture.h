// Reading a notification bubble: its text as the shell laid it out, and
// whether the composed screen shows exactly that.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "host/shell/shell_records.h"
#include "platform/shell_services.h"

namespace harness {

// The program's notification of this id (the statistics bubble's, or the
// plan warning's) while it is shown; else null.
const host::NotificationRecord* ProgramBubble(DWORD id = kBubbleId);

// The bubble's body line by line, in UTF-8: texts as they read (bold ones
// between asterisks, a no-break space as a space), buttons as "[label]",
// each line ended by "\n".
std::string BubbleText(const host::NotificationRecord& notification);

// Each text of the title and the body drawn anew in the body's font, black
// on white (the title white on its bar), at its place, must be what the
// composed screen shows there; each button a framed face with its label.
::testing::AssertionResult BubbleIsOnScreen(const host::NotificationRecord& notification);

// The centre of the body button `label` on the screen; (-1, -1) for none.
POINT BubbleButtonOnScreen(const host::NotificationRecord& notification,
                           const std::u16string& label);

// A tap at virtual time `timeMs` on the button `label` of the program's
// notification of this id, looked up then; the stylus comes up 100 ms later.
void TapBubbleButtonAt(std::int64_t timeMs, const std::u16string& label, DWORD id = kBubbleId);

}  // namespace harness
