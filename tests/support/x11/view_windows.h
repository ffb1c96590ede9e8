// The real program's X11 view as the X server has it: its window found by
// title among the top-level windows, and the keys typed to it, through the
// server's test extension.
//
// Include this header last: Xlib's macros (None, Bool, Status) would clash
// with the names of the headers after it.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "tests/support/wenlox_process.h"

namespace harness {

std::string WindowTitle(Display* display, Window window);
// Without a window manager, every top-level window is a child of the root.
std::vector<Window> TopLevelWindows(Display* display);
// The top-level window with this title; 0 when there is none.
Window FindWindowTitled(Display* display, const std::string& title);
bool IsGone(Display* display, Window window);

// Presses or releases the key, as the keyboard would.
void Key(Display* display, KeySym key, bool down);

// The settings dialog's white page shows where the device's backdrop would,
// on the screen of 240x320.
bool SettingsDialogShown(const WenloxProcess& wenlox);
// Ctrl+A, pressed and released in the view's window; true once the settings
// dialog shows.
bool OpenSettings(Display* display, Window window, const WenloxProcess& wenlox);

}  // namespace harness
