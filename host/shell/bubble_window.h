// A notification's bubble on the screen: a top-most window of the shell
// under the taskbar with the title bar and the rendered body. A tap on a
// body button named "cmd:N" posts WM_COMMAND N to the sink window; the
// bubble goes when its duration is over.
#pragma once

#include "host/shell/shell_records.h"

namespace host {

// Shows it without taking the foreground; answers its window.
HWND ShowBubble(const NotificationRecord& notification);

}  // namespace host
