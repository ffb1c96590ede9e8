/*
 * Speaks to the X server and the window manager through properties and client messages, so that a
 * start is timed, its launch announced as ended and a window brought forward. Activation first
 * reads the root window's properties to see whether a manager will act on a request, and raises
 * and focuses the window directly when none will. A launch's end goes out as a broadcast cut into
 * fixed-size pieces. The functions keep no state between calls.
 */
#include "host/events/x11_activation.h"

#include <X11/Xatom.h>

#include <vector>

#include "host/events/x11_error_trap.h"
#include "host/events/x11_startup.h"
#include "host/events/xlib_calls.h"

namespace host::x11 {

namespace {

// Dereferenced unchecked: the callers hold an open Display, which they can only have got through
// the loaded library.
const XlibCalls& X() { return *Xlib(); }

// The startup notification's messages travel in pieces of 20 bytes.
constexpr std::size_t kMessagePiece = 20;
// _NET_ACTIVE_WINDOW's source: an application asks on its own behalf.
constexpr long kSourceApplication = 1;

Atom Intern(Display* display, const char* name) { return X().XInternAtom(display, name, False); }

// The 32-bit items of a window property of this type; empty when it is
// missing or the window is gone.
std::vector<unsigned long> Items(Display* display, ::Window window, const char* name, Atom type) {
  Atom actualType{};
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> items;
  // The window may belong to another client and vanish at any moment, which makes the request fail
  // with an X error.
  const ErrorTrap trap(display);
  const int status = X().XGetWindowProperty(display, window, Intern(display, name), 0, 1024, False,
                                            type, &actualType, &format, &count, &remaining, &data);
  if (status == Success && data != nullptr && format == 32) {
    // Xlib hands out format 32 items as longs, 8 bytes each on a 64-bit system, so reading them as
    // 32-bit integers would split every value.
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    items.assign(values, values + count);
  }
  if (data != nullptr) X().XFree(data);
  return items;
}

// A window manager runs (its check window names itself) and says that it
// activates windows on request.
bool WindowManagerActivates(Display* display) {
  const ::Window root = DefaultRootWindow(display);
  const std::vector<unsigned long> check =
      Items(display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  // A manager that died can leave its property on the root window; requiring the named window to
  // carry the same value rules out such a leftover.
  if (check.size() != 1 ||
      Items(display, check[0], "_NET_SUPPORTING_WM_CHECK", XA_WINDOW) != check) {
    return false;
  }
  const unsigned long active = Intern(display, "_NET_ACTIVE_WINDOW");
  for (const unsigned long supported : Items(display, root, "_NET_SUPPORTED", XA_ATOM)) {
    if (supported == active) return true;
  }
  return false;
}

// One startup notification message, in pieces to the root window; the
// last piece holds its terminating zero.
void SendStartupMessage(Display* display, ::Window messenger, const std::string& message) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = messenger;
  event.xclient.format = 8;
  event.xclient.message_type = Intern(display, "_NET_STARTUP_INFO_BEGIN");
  const Atom following = Intern(display, "_NET_STARTUP_INFO");
  // Counts the terminating zero: 45 characters make 46 bytes, sent at offsets 0, 20 and 40, and 40
  // characters still need a third piece, all zeros.
  const std::size_t length = message.size() + 1;
  for (std::size_t at = 0; at < length; at += kMessagePiece) {
    for (std::size_t index = 0; index < kMessagePiece; ++index) {
      event.xclient.data.b[index] = at + index < message.size() ? message[at + index] : '\0';
    }
    X().XSendEvent(display, DefaultRootWindow(display), False, PropertyChangeMask, &event);
    // Only the first piece carries the BEGIN type, which is how receivers tell a new message from
    // a continuation.
    event.xclient.message_type = following;
  }
}

}  // namespace

std::uint32_t ServerTime(Display* display) {
  const ::Window root = DefaultRootWindow(display);
  const Atom stamp = Intern(display, "_WENLOX_START_TIME");
  const unsigned char nothing = 0;
  X().XSelectInput(display, root, PropertyChangeMask);
  // Appending zero bytes changes nothing, yet the server still reports it in an event stamped with
  // its own time. The events must be selected beforehand, or the wait below would never see it.
  X().XChangeProperty(display, root, stamp, stamp, 8, PropModeAppend, &nothing, 0);
  XEvent event{};
  do {
    X().XWindowEvent(display, root, PropertyChangeMask, &event);
  } while (event.xproperty.atom != stamp);
  X().XDeleteProperty(display, root, stamp);
  X().XSelectInput(display, root, NoEventMask);
  return static_cast<std::uint32_t>(event.xproperty.time);
}

void SetStartupId(Display* display, ::Window window, const std::string& startupId) {
  X().XChangeProperty(display, window, Intern(display, "_NET_STARTUP_ID"),
                      Intern(display, "UTF8_STRING"), 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(startupId.data()),
                      static_cast<int>(startupId.size()));
}

void EndLaunch(Display* display, ::Window messenger, const std::string& startupId) {
  const bool ownMessenger = messenger == 0;
  // Without a window of the caller's, a tiny one that is never mapped lends its id, by which
  // receivers put the pieces together.
  if (ownMessenger) {
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    messenger =
        X().XCreateWindow(display, DefaultRootWindow(display), -1, -1, 1, 1, 0, CopyFromParent,
                          InputOnly, CopyFromParent, CWOverrideRedirect, &attributes);
  }
  SendStartupMessage(display, messenger, EndOfLaunchMessage(startupId));
  if (ownMessenger) X().XDestroyWindow(display, messenger);
  X().XFlush(display);
}

void Activate(Display* display, ::Window window, std::uint32_t userTime) {
  if (!WindowManagerActivates(display)) {
    // Focusing a window that is not viewable is an X error.
    const ErrorTrap trap(display);
    X().XRaiseWindow(display, window);
    X().XSetInputFocus(display, window, RevertToParent, userTime != 0 ? userTime : CurrentTime);
    return;
  }
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = Intern(display, "_NET_ACTIVE_WINDOW");
  event.xclient.format = 32;
  event.xclient.data.l[0] = kSourceApplication;
  event.xclient.data.l[1] = static_cast<long>(userTime);
  // Window managers listen on the root window with these two masks, so the request goes there
  // while the event names the window meant.
  X().XSendEvent(display, DefaultRootWindow(display), False,
                 SubstructureRedirectMask | SubstructureNotifyMask, &event);
  X().XFlush(display);
}

}  // namespace host::x11
