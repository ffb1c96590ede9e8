#include "host/events/xlib_calls.h"

#include "host/system/shared_library.h"

namespace host::x11 {

const XlibCalls* Xlib() {
  static XlibCalls calls;
  static const bool loaded = [] {
    static SharedLibrary library("libX11.so.6");
    XlibCalls& c = calls;
    bool all = true;
    all &= library.Load("XAllocSizeHints", c.XAllocSizeHints);
    all &= library.Load("XChangeProperty", c.XChangeProperty);
    all &= library.Load("XCloseDisplay", c.XCloseDisplay);
    all &= library.Load("XCreateGC", c.XCreateGC);
    all &= library.Load("XCreateImage", c.XCreateImage);
    all &= library.Load("XCreateSimpleWindow", c.XCreateSimpleWindow);
    all &= library.Load("XCreateWindow", c.XCreateWindow);
    all &= library.Load("XDeleteProperty", c.XDeleteProperty);
    all &= library.Load("XDestroyWindow", c.XDestroyWindow);
    all &= library.Load("XFlush", c.XFlush);
    all &= library.Load("XFree", c.XFree);
    all &= library.Load("XFreeGC", c.XFreeGC);
    all &= library.Load("XGetWindowProperty", c.XGetWindowProperty);
    all &= library.Load("XInternAtom", c.XInternAtom);
    all &= library.Load("XLookupKeysym", c.XLookupKeysym);
    all &= library.Load("XMapWindow", c.XMapWindow);
    all &= library.Load("XNextEvent", c.XNextEvent);
    all &= library.Load("XOpenDisplay", c.XOpenDisplay);
    all &= library.Load("XPending", c.XPending);
    all &= library.Load("XPutImage", c.XPutImage);
    all &= library.Load("XRaiseWindow", c.XRaiseWindow);
    all &= library.Load("XRefreshKeyboardMapping", c.XRefreshKeyboardMapping);
    all &= library.Load("XSelectInput", c.XSelectInput);
    all &= library.Load("XSendEvent", c.XSendEvent);
    all &= library.Load("XSetClassHint", c.XSetClassHint);
    all &= library.Load("XSetErrorHandler", c.XSetErrorHandler);
    all &= library.Load("XSetInputFocus", c.XSetInputFocus);
    all &= library.Load("XSetWMClientMachine", c.XSetWMClientMachine);
    all &= library.Load("XSetWMNormalHints", c.XSetWMNormalHints);
    all &= library.Load("XSetWMProtocols", c.XSetWMProtocols);
    all &= library.Load("XStringListToTextProperty", c.XStringListToTextProperty);
    all &= library.Load("XSync", c.XSync);
    all &= library.Load("XWindowEvent", c.XWindowEvent);
    all &= library.Load("XkbSetDetectableAutoRepeat", c.XkbSetDetectableAutoRepeat);
    return all;
  }();
  return loaded ? &calls : nullptr;
}

const SharedImageCalls* SharedImages() {
  static SharedImageCalls calls;
  static const bool loaded = [] {
    static SharedLibrary library("libXext.so.6");
    SharedImageCalls& c = calls;
    bool all = true;
    all &= library.Load("XShmAttach", c.XShmAttach);
    all &= library.Load("XShmCreateImage", c.XShmCreateImage);
    all &= library.Load("XShmDetach", c.XShmDetach);
    all &= library.Load("XShmPutImage", c.XShmPutImage);
    all &= library.Load("XShmQueryExtension", c.XShmQueryExtension);
    return all;
  }();
  return loaded ? &calls : nullptr;
}

}  // namespace host::x11
