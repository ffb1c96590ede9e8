// Bringing the view's window to the user when another start asks for it,
// and the desktop's part in a launch: the time of a start, the startup id
// of a launch on the window it opened, and the end of that launch.
//
// Only the view's own files include this header.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <string>

namespace host::x11 {

// The X server's time now, the time of this start for the window manager.
std::uint32_t ServerTime(Display* display);

// Names the launch that opened the window (_NET_STARTUP_ID), so that the
// window manager judges its activation by that launch's time.
void SetStartupId(Display* display, ::Window window, const std::string& startupId);

// Tells the launcher that the launch has come up (the startup
// notification's "remove"), from `messenger`, a window of this client; 0:
// from a window made only for the message.
void EndLaunch(Display* display, ::Window messenger, const std::string& startupId);

// Raises and activates the window: through the window manager's
// _NET_ACTIVE_WINDOW with the time of the user's request, which lets a
// window manager that refuses activation to background processes accept
// it; without a window manager that activates windows, by raising it and
// giving it the keyboard.
void Activate(Display* display, ::Window window, std::uint32_t userTime);

}  // namespace host::x11
