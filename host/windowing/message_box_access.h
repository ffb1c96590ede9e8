// What the window system needs to know of message boxes: declared here,
// answered by the message boxes (host/dialogs/message_box.cpp), so that
// the dependency runs upwards only by this narrow door.
#pragma once

namespace host {

// True while a message box is open.
bool MessageBoxOpen();

}  // namespace host
