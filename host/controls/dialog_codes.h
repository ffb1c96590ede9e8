// What passes between the dialog manager and the device's own controls
// only: BM_CLICK, which the program never sends, and the answers of
// WM_GETDLGCODE that no control of the program gives. WM_GETFONT,
// WM_GETDLGCODE and DLGC_WANTARROWS, which the program's own controls use
// too, are in platform/windows.h.
#pragma once

#include "platform/windows.h"

namespace host {

// Clicks a button as the stylus would.
inline constexpr UINT BM_CLICK = 0x00F5;

inline constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
inline constexpr LRESULT DLGC_WANTCHARS = 0x0080;  // typing goes into it
inline constexpr LRESULT DLGC_STATIC = 0x0100;     // never takes the focus
inline constexpr LRESULT DLGC_BUTTON = 0x2000;

}  // namespace host
