/*
 * Runs openbox as a child process on the test's server and waits until it has announced itself on
 * the root window. Each round of the wait first asks whether the child has ended, then looks for
 * the announcement over the caller's connection, which must stay open during the constructor. The
 * destructor stops and reaps a child that is still held.
 */
#include "tests/support/x11/window_manager.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "tests/support/wenlox_process.h"

// Last: Xlib's macros would clash with the names above.
#include <X11/Xatom.h>

namespace harness {

namespace {

// A window manager that runs names its check window on the root.
bool Manages(Display* display) {
  Atom type{};
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  const bool named =
      XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                         &format, &count, &remaining, &data) == Success &&
      count == 1;
  if (data) XFree(data);
  return named;
}

}  // namespace

WindowManager::WindowManager(const VirtualDisplay& server, Display* display) {
  if (!server.Started() || display == nullptr) return;
  manager_ = fork();
  if (manager_ == 0) {
    // Takes the window manager down if the test dies without running the destructor; the setting
    // survives the exec.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, STDOUT_FILENO);
    dup2(devnull, STDERR_FILENO);
    setenv("DISPLAY", server.Name().c_str(), 1);
    execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
    _exit(127);
  }
  if (manager_ < 0) return;
  bool ended = false;
  const auto upOrEnded = [&] {
    // With WNOHANG this answers 0 while the child runs and its process id once it has ended, which
    // also reaps it.
    ended = waitpid(manager_, nullptr, WNOHANG) == manager_;
    return ended || Manages(display);
  };
  started_ = WaitUntil(upOrEnded, std::chrono::seconds(10)) && !ended;
  // The child is already reaped, so its id may be given to another process; -1 keeps the
  // destructor from signalling it.
  if (ended) manager_ = -1;
}

WindowManager::~WindowManager() {
  if (manager_ <= 0) return;
  kill(manager_, SIGTERM);
  waitpid(manager_, nullptr, 0);
}

}  // namespace harness
