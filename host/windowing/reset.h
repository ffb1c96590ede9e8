// Putting the window system back to its start at power-off.
#pragma once

namespace host {

// Every window, class, timer, message, menu, message box and published
// window of the last boot is forgotten.
void ResetWindows();

// The parts that ResetWindows puts back, one by one.
void ResetMessageBoxes();
void ResetModalLoops();

}  // namespace host
