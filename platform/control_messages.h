// Messages and notifications of the controls that dialog templates create.
// Their styles are in platform/control_styles.h.
#pragma once

#include "platform/types.h"
#include "platform/windows.h"

// Buttons: a click reaches the parent as WM_COMMAND with BN_CLICKED in the
// high word of wParam and the button's window in lParam. Automatic check
// boxes and radio buttons change their state before they notify.
inline constexpr WORD BN_CLICKED = 0;
inline constexpr UINT BM_GETCHECK = 0x00F0;
inline constexpr UINT BM_SETCHECK = 0x00F1;
inline constexpr WPARAM BST_UNCHECKED = 0;
inline constexpr WPARAM BST_CHECKED = 1;

// Combo boxes. Items keep the order in which they were added; an index of
// -1 (CB_ERR) means no item.
inline constexpr LRESULT CB_ERR = -1;
inline constexpr UINT CB_ADDSTRING = 0x0143;
inline constexpr UINT CB_GETCOUNT = 0x0146;
inline constexpr UINT CB_GETCURSEL = 0x0147;
inline constexpr UINT CB_GETLBTEXT = 0x0148;
inline constexpr UINT CB_GETLBTEXTLEN = 0x0149;
inline constexpr UINT CB_SETCURSEL = 0x014E;
// Notifications, in the high word of WM_COMMAND's wParam.
inline constexpr WORD CBN_SELCHANGE = 1;
inline constexpr WORD CBN_EDITCHANGE = 5;
inline constexpr WORD CBN_DROPDOWN = 7;
inline constexpr WORD CBN_CLOSEUP = 8;

// Edit boxes. A single-line box that is not ES_READONLY takes typing at
// its caret. EM_LIMITTEXT: wParam the most units that typing may make its
// text (0: no limit of its own); a text set by the program is not cut.
inline constexpr UINT EM_LIMITTEXT = 0x00C5;
// Notification, in the high word of WM_COMMAND's wParam: the text of a
// single-line box changed, typed or set by WM_SETTEXT (told once it is
// shown).
inline constexpr WORD EN_CHANGE = 0x0300;

// Trackbars (window class "msctls_trackbar32"). wParam of the setters:
// TRUE to redraw at once.
inline constexpr char16_t TRACKBAR_CLASS[] = u"msctls_trackbar32";
inline constexpr UINT TBM_SETPOS = WM_USER + 5;
inline constexpr UINT TBM_SETRANGEMIN = WM_USER + 7;
inline constexpr UINT TBM_SETRANGEMAX = WM_USER + 8;
// What a horizontal trackbar tells its parent in WM_HSCROLL: the code in
// the low word of wParam; the position in the high word for TB_THUMBTRACK
// and TB_THUMBPOSITION only, 0 for every other code; lParam its window.
inline constexpr WORD TB_LINEUP = 0;
inline constexpr WORD TB_LINEDOWN = 1;
inline constexpr WORD TB_PAGEUP = 2;
inline constexpr WORD TB_PAGEDOWN = 3;
inline constexpr WORD TB_THUMBPOSITION = 4;
inline constexpr WORD TB_THUMBTRACK = 5;
inline constexpr WORD TB_TOP = 6;
inline constexpr WORD TB_BOTTOM = 7;
inline constexpr WORD TB_ENDTRACK = 8;
