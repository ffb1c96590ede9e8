// Putting the window system back to its start at power-off.
#pragma once

namespace host {

// Every window, class, timer, message, modal loop and input of the last
// boot is forgotten, and so is the idle step; requests of other copies are no
// longer listened for. The menus, the message boxes and the peer channel are
// put back by power-off after this.
void ResetWindows();

// One of the parts that ResetWindows puts back.
void ResetModalLoops();

}  // namespace host
