// Putting the window system back to its start at power-off.
#pragma once

namespace host {

// Every window, class, timer, message, modal loop, input and published
// window of the last boot is forgotten. The menus and the message boxes are
// put back by power-off after this.
void ResetWindows();

// One of the parts that ResetWindows puts back.
void ResetModalLoops();

}  // namespace host
