// The thread's message queue. Internal to the host's message files.
#pragma once

#include "host/windowing/message_filter.h"

namespace host::messages {

void Post(const MSG& message);
// Puts a message at the head of the queue: it is retrieved next.
void PostNext(const MSG& message);
// Forgets what was posted to a window that goes away.
void DiscardMessagesOf(HWND window);
// The message the thread retrieves next, as the device orders them: posted
// messages (input included) first, then the quit, then a paint of a window
// with an invalid part, then a due timer. Paints and ticks are made only
// here, so at most one of each is ever pending. `take` removes it.
bool NextMessage(const Filter& filter, bool take, MSG* message);
// Whether the thread's next retrieval would find something.
bool AnythingToRetrieve();
void ResetQueue();

}  // namespace host::messages
