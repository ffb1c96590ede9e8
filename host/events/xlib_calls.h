// The Xlib calls of the X11 view, from libX11 opened when a display is
// first asked for: a headless run, the usual one for a resident monitor,
// never loads libX11 and the libraries it pulls in.
// Only the view's own files include this header.
#pragma once

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

namespace host::x11 {

struct XlibCalls {
  decltype(&::XAllocSizeHints) XAllocSizeHints;
  decltype(&::XChangeProperty) XChangeProperty;
  decltype(&::XCloseDisplay) XCloseDisplay;
  decltype(&::XCreateGC) XCreateGC;
  decltype(&::XCreateImage) XCreateImage;
  decltype(&::XCreateSimpleWindow) XCreateSimpleWindow;
  decltype(&::XCreateWindow) XCreateWindow;
  decltype(&::XDeleteProperty) XDeleteProperty;
  decltype(&::XDestroyWindow) XDestroyWindow;
  decltype(&::XFlush) XFlush;
  decltype(&::XFree) XFree;
  decltype(&::XFreeGC) XFreeGC;
  decltype(&::XGetWindowProperty) XGetWindowProperty;
  decltype(&::XInternAtom) XInternAtom;
  decltype(&::XLookupKeysym) XLookupKeysym;
  decltype(&::XMapWindow) XMapWindow;
  decltype(&::XNextEvent) XNextEvent;
  decltype(&::XOpenDisplay) XOpenDisplay;
  decltype(&::XPending) XPending;
  decltype(&::XPutImage) XPutImage;
  decltype(&::XRaiseWindow) XRaiseWindow;
  decltype(&::XRefreshKeyboardMapping) XRefreshKeyboardMapping;
  decltype(&::XSelectInput) XSelectInput;
  decltype(&::XSendEvent) XSendEvent;
  decltype(&::XSetClassHint) XSetClassHint;
  decltype(&::XSetErrorHandler) XSetErrorHandler;
  decltype(&::XSetInputFocus) XSetInputFocus;
  decltype(&::XSetWMClientMachine) XSetWMClientMachine;
  decltype(&::XSetWMNormalHints) XSetWMNormalHints;
  decltype(&::XSetWMProtocols) XSetWMProtocols;
  decltype(&::XStringListToTextProperty) XStringListToTextProperty;
  decltype(&::XSync) XSync;
  decltype(&::XWindowEvent) XWindowEvent;
  decltype(&::XkbSetDetectableAutoRepeat) XkbSetDetectableAutoRepeat;
};

// The calls, loaded at the first use; null when libX11 or one of them
// cannot be found (said on standard error), and the view cannot open.
const XlibCalls* Xlib();

// The shared-memory images of libXext (MIT-SHM), with which the server
// reads the view's picture from the process's own memory.
struct SharedImageCalls {
  decltype(&::XShmAttach) XShmAttach;
  decltype(&::XShmCreateImage) XShmCreateImage;
  decltype(&::XShmDetach) XShmDetach;
  decltype(&::XShmPutImage) XShmPutImage;
  decltype(&::XShmQueryExtension) XShmQueryExtension;
};

// The same, loaded at the first use; null without libXext or one of them,
// and the picture is then put through the connection.
const SharedImageCalls* SharedImages();

}  // namespace host::x11
