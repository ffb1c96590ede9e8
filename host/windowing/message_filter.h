// Which messages a GetMessageW/PeekMessageW filter lets through.
#pragma once

#include "platform/windows.h"

namespace host::messages {

struct Filter {
  HWND window{};  // none: every window of the thread and the thread's own messages
  UINT first = 0;
  UINT last = 0;  // 0 and 0: every message
};

// The window itself or one of its children, at any depth.
bool WindowPasses(const Filter& filter, HWND target);
bool MessagePasses(const Filter& filter, UINT message);

}  // namespace host::messages
