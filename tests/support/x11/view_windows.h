// The real program's X11 view as the X server has it: its window found by
// title or by its process among the windows of the screen, the window that
// the window manager holds active, and the stylus and the keys worked in
// it, through the server's test extension.
//
// Include this header last: Xlib's macros (None, Bool, Status) would clash
// with the names of the headers after it.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/types.h"
#include "tests/support/wenlox_process.h"

// Last: Xlib's macros would clash with the names above.
#include <X11/Xlib.h>

namespace harness {

std::string WindowTitle(Display* display, Window window);
// Every window of the screen below the root, the lowest in the stacking
// order first: without a window manager the top-level windows are the
// root's children, under one they lie inside its frames.
std::vector<Window> AllWindows(Display* display);
// The window with this title; 0 when there is none.
Window FindWindowTitled(Display* display, const std::string& title);
// Waits (ten seconds at most) for the window with this title; 0 when none
// came.
Window AwaitWindowTitled(Display* display, const std::string& title);
// Waits (ten seconds at most) for a window that tells this process as its
// own (_NET_WM_PID); 0 when none came.
Window AwaitWindowOfProcess(Display* display, pid_t process);
bool IsGone(Display* display, Window window);
// The window that the window manager says is active (the root's
// _NET_ACTIVE_WINDOW); 0 when none is.
Window ActiveWindow(Display* display);

// The mouse, moved to the window pixel that shows a device point at the
// view's zoom.
void MoveMouseTo(Display* display, Window window, POINT device, int zoom = 2);
// Presses or releases the first mouse button: the stylus.
void Button(Display* display, bool down);
// A tap: the mouse moved to the device point, its button pressed and let go.
void Click(Display* display, Window window, POINT device);
// Presses or releases the key, as the keyboard would.
void Key(Display* display, KeySym key, bool down);

// The settings dialog's white page shows where the device's backdrop would,
// on the screen of 240x320.
bool SettingsDialogShown(const WenloxProcess& wenlox);
// Ctrl+A, pressed and released in the view's window; true once the settings
// dialog shows.
bool OpenSettings(Display* display, Window window, const WenloxProcess& wenlox);

}  // namespace harness
