#include "host/events/xlib_calls.h"

#include "host/system/shared_library.h"

namespace host::x11 {

namespace {

template <typename Function>
bool Load(SharedLibrary& library, const char* name, Function*& call) {
  call = library.Find<Function>(name);
  return call != nullptr;
}

}  // namespace

const XlibCalls* Xlib() {
  static XlibCalls calls;
  static const bool loaded = [] {
    static SharedLibrary library("libX11.so.6");
    XlibCalls& c = calls;
    // Every call is tried, so that standard error names each one missing.
    bool all = true;
    all &= Load(library, "XAllocSizeHints", c.XAllocSizeHints);
    all &= Load(library, "XChangeProperty", c.XChangeProperty);
    all &= Load(library, "XCloseDisplay", c.XCloseDisplay);
    all &= Load(library, "XCreateGC", c.XCreateGC);
    all &= Load(library, "XCreateImage", c.XCreateImage);
    all &= Load(library, "XCreateSimpleWindow", c.XCreateSimpleWindow);
    all &= Load(library, "XDestroyWindow", c.XDestroyWindow);
    all &= Load(library, "XFlush", c.XFlush);
    all &= Load(library, "XFree", c.XFree);
    all &= Load(library, "XFreeGC", c.XFreeGC);
    all &= Load(library, "XInternAtom", c.XInternAtom);
    all &= Load(library, "XLookupKeysym", c.XLookupKeysym);
    all &= Load(library, "XMapWindow", c.XMapWindow);
    all &= Load(library, "XNextEvent", c.XNextEvent);
    all &= Load(library, "XOpenDisplay", c.XOpenDisplay);
    all &= Load(library, "XPending", c.XPending);
    all &= Load(library, "XPutImage", c.XPutImage);
    all &= Load(library, "XRefreshKeyboardMapping", c.XRefreshKeyboardMapping);
    all &= Load(library, "XSelectInput", c.XSelectInput);
    all &= Load(library, "XSetClassHint", c.XSetClassHint);
    all &= Load(library, "XSetWMClientMachine", c.XSetWMClientMachine);
    all &= Load(library, "XSetWMNormalHints", c.XSetWMNormalHints);
    all &= Load(library, "XSetWMProtocols", c.XSetWMProtocols);
    all &= Load(library, "XStringListToTextProperty", c.XStringListToTextProperty);
    all &= Load(library, "XkbSetDetectableAutoRepeat", c.XkbSetDetectableAutoRepeat);
    return all;
  }();
  return loaded ? &calls : nullptr;
}

}  // namespace host::x11
