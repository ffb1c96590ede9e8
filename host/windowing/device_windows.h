// The device's own windows (the shell's, message boxes) and the program's.
#pragma once

#include <vector>

#include "platform/windows.h"

namespace host {

// The instance of the device's own windows: never one that LoadModule answers.
inline constexpr HINSTANCE kHostInstance = static_cast<HINSTANCE>(0x7E000000u);

// Registers a class of the device's own windows, under kHostInstance,
// unless it is registered already.
void RegisterDeviceClass(const char16_t* name, WNDPROC procedure);

// Ends the program as the shell does: WM_CLOSE to each of its top-level
// windows (not the device's own). Closing the view's window comes here.
void CloseProgramWindows();

// Ends the program in whatever state it is: every open modal loop ends as
// its cancel, and so does every one that opens later (modal_loop.h); then
// its windows are asked to close, and its own path ends the message loop.
// A termination signal comes here; again is harmless.
void EndProgram();

// The last resort when the program did not close after EndProgram: its
// top-level windows are destroyed, so that their WM_DESTROY (the program's
// shutdown) still runs.
void DestroyProgramWindows();

// True once the program shows something of its own: a visible top-level
// window of its own, or a message box that it asked for.
bool ProgramIsShowing();

// For tests of the whole `wenlox` process only: every timer set from now on
// runs at this period, whatever its caller asked (0: each as asked).
void RunEveryTimerAt(UINT periodMs);

// The visible top-level windows that `owner` owns, such as the windows that
// stand in the taskbar.
std::vector<HWND> OwnedWindows(HWND owner);
// From now on `changed` is called whenever a window that `owner` owns
// moves, is sized, shown or hidden: the taskbar lays its caption out around
// them.
void FollowOwnedWindows(HWND owner, void (*changed)());

// The window's extended style (WS_EX_*); 0 for an unknown window.
DWORD ExtendedStyleOf(HWND window);

}  // namespace host
