// Power-off of the window system: every window, class, timer, message,
// scheduled action and message box of the last boot is forgotten. Window
// procedures are not called any more: the program's state is reset apart.
#include "host/window_reset.h"

#include "host/event_source.h"
#include "host/host.h"
#include "host/input.h"
#include "host/message_queue.h"
#include "host/peer_windows.h"
#include "host/timers.h"
#include "host/window_store.h"

namespace host {

void ResetWindows() {
  if (int descriptor = PeerRequestDescriptor(); descriptor >= 0) UnwatchDescriptor(descriptor);
  windows::TheStore() = windows::Store{};
  timers::ResetTimers();
  messages::ResetQueue();
  input::ResetInput();
  ResetMessageBoxes();
  scripted::ResetSchedule();
  SetLastError(ERROR_SUCCESS);
}

}  // namespace host
