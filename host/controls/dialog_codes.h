// Messages between the dialog manager and the controls of the device,
// which the program never sends, and the answers of WM_GETDLGCODE.
#pragma once

#include "platform/types.h"

namespace host {

// A control's font: its parent's, asked with WM_GETFONT (none: the system
// font).
inline constexpr UINT WM_GETFONT = 0x0031;
// What a control wants of the keys that the dialog manager would take.
inline constexpr UINT WM_GETDLGCODE = 0x0087;
// Clicks a button as the stylus would.
inline constexpr UINT BM_CLICK = 0x00F5;

inline constexpr LRESULT DLGC_WANTARROWS = 0x0001;  // the arrows move inside the control
inline constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
inline constexpr LRESULT DLGC_WANTCHARS = 0x0080;  // typing goes into it
inline constexpr LRESULT DLGC_STATIC = 0x0100;     // never takes the focus
inline constexpr LRESULT DLGC_BUTTON = 0x2000;

}  // namespace host
