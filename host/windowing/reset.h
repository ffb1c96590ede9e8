// Putting the window system's parts back to their start at power-off.
// Internal to the host; ResetWindows (host/host.h) calls them all.
#pragma once

namespace host {

void ResetMessageBoxes();

namespace scripted {
// Forgets every scheduled action.
void ResetSchedule();
}  // namespace scripted

}  // namespace host
