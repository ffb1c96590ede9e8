// What the thread does each time it is about to wait for messages. The
// window system only calls it: boot says what it is (host/host.cpp).
#pragma once

#include <functional>

namespace host {

// `step` runs each time GetMessageW, WaitForMessages or a modal loop is
// about to wait (an empty one: nothing runs). Power-off forgets it.
void SetIdleStep(std::function<void()> step);

}  // namespace host
