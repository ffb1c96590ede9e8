// Starting the device's shell: the taskbar and what belongs to it.
#pragma once

namespace host {

// Called once by Boot, after the screen, the clock and the event source.
void StartShell();
// Forgets the tray, the notifications and the taskbar; the windows are
// destroyed before.
void ResetShell();

}  // namespace host
