// Power-off of the window system: every window, class, timer, message,
// modal loop and input of the last boot is forgotten. Window procedures are
// not called any more: the program's state is reset apart.
#include "host/windowing/reset.h"

#include "host/peers/peer_windows.h"
#include "host/system/event_source.h"
#include "host/windowing/idle_step.h"
#include "host/windowing/input.h"
#include "host/windowing/message_queue.h"
#include "host/windowing/timers.h"
#include "host/windowing/window_store.h"

namespace host {

void ResetWindows() {
  if (int descriptor = PeerRequestDescriptor(); descriptor >= 0) UnwatchDescriptor(descriptor);
  windows::TheStore() = windows::Store{};
  timers::ResetTimers();
  messages::ResetQueue();
  input::ResetInput();
  ResetModalLoops();
  SetIdleStep({});
  SetLastError(ERROR_SUCCESS);
}

}  // namespace host
