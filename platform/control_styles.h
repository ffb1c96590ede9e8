// Style bits of dialogs and of the controls that dialog templates create.
// The window styles (WS_*) are in platform/windows.h.
#pragma once

#include "platform/types.h"

// Dialogs.
inline constexpr DWORD DS_FIXEDSYS = 0x0008u;
inline constexpr DWORD DS_SETFONT = 0x0040u;
inline constexpr DWORD DS_MODALFRAME = 0x0080u;
inline constexpr DWORD DS_CENTER = 0x0800u;

// Static texts: the alignment is a value, not a set of bits.
inline constexpr DWORD SS_LEFT = 0x0000u;
inline constexpr DWORD SS_CENTER = 0x0001u;
inline constexpr DWORD SS_RIGHT = 0x0002u;

// Edit boxes.
inline constexpr DWORD ES_LEFT = 0x0000u;
inline constexpr DWORD ES_CENTER = 0x0001u;
inline constexpr DWORD ES_RIGHT = 0x0002u;
inline constexpr DWORD ES_MULTILINE = 0x0004u;
inline constexpr DWORD ES_AUTOVSCROLL = 0x0040u;
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080u;
inline constexpr DWORD ES_READONLY = 0x0800u;
// Only the digits 0 to 9 can be typed in (a text set by the program may
// hold anything).
inline constexpr DWORD ES_NUMBER = 0x2000u;

// Combo boxes: the kind is the value of the low two bits.
inline constexpr DWORD CBS_SIMPLE = 0x0001u;
inline constexpr DWORD CBS_DROPDOWN = 0x0002u;
inline constexpr DWORD CBS_DROPDOWNLIST = 0x0003u;
inline constexpr DWORD CBS_KIND_MASK = 0x0003u;

// Buttons: the kind is the value of the low four bits.
inline constexpr DWORD BS_PUSHBUTTON = 0x0000u;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x0001u;
inline constexpr DWORD BS_CHECKBOX = 0x0002u;
inline constexpr DWORD BS_AUTOCHECKBOX = 0x0003u;
inline constexpr DWORD BS_RADIOBUTTON = 0x0004u;
inline constexpr DWORD BS_AUTORADIOBUTTON = 0x0009u;
inline constexpr DWORD BS_KIND_MASK = 0x000Fu;

// Trackbars (window class "msctls_trackbar32").
inline constexpr DWORD TBS_AUTOTICKS = 0x0001u;
inline constexpr DWORD TBS_VERT = 0x0002u;
inline constexpr DWORD TBS_TOP = 0x0004u;
inline constexpr DWORD TBS_BOTH = 0x0008u;
inline constexpr DWORD TBS_NOTICKS = 0x0010u;
