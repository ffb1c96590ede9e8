/*
 * Runs Xvfb as a child process and learns through a pipe which display number it chose. The
 * constructor forks, the child becomes the server, and the parent blocks until the number and its
 * line end arrive or the pipe closes. The number stays -1 on failure, which is what Started tests.
 * The destructor ends the child and reaps it.
 */
#include "tests/support/x11/virtual_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace harness {

namespace {

// Xvfb writes its display number once it accepts connections.
int ReadNumber(int descriptor) {
  std::string text;
  pollfd readable{descriptor, POLLIN, 0};
  char buffer[16];
  while (text.find('\n') == std::string::npos && poll(&readable, 1, 10000) > 0) {
    const ssize_t count = read(descriptor, buffer, sizeof buffer);
    if (count <= 0) break;
    text.append(buffer, static_cast<std::size_t>(count));
  }
  // Only a complete line counts, since a number may arrive in pieces: "9" alone gives -1, "99\n"
  // gives 99.
  return text.find('\n') == std::string::npos ? -1 : std::stoi(text);
}

}  // namespace

VirtualDisplay::VirtualDisplay(const std::vector<std::string>& options) {
  int ready[2];
  if (pipe(ready) != 0) return;
  server_ = fork();
  if (server_ == 0) {
    close(ready[0]);
    const int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, STDOUT_FILENO);
    dup2(devnull, STDERR_FILENO);
    // Kept in a named string because the argument list holds only a pointer to its text until
    // execvp.
    const std::string descriptor = std::to_string(ready[1]);
    std::vector<const char*> arguments{"Xvfb", "-displayfd",   descriptor.c_str(), "-screen",
                                       "0",    "1280x1024x24", "-nolisten",        "tcp"};
    for (const std::string& option : options) arguments.push_back(option.c_str());
    arguments.push_back(nullptr);
    execvp("Xvfb", const_cast<char* const*>(arguments.data()));
    _exit(127);
  }
  // The parent must drop its own write end; otherwise a child that fails to start would not show
  // as end of file, and the read would wait for its timeout.
  close(ready[1]);
  number_ = ReadNumber(ready[0]);
  close(ready[0]);
}

VirtualDisplay::~VirtualDisplay() {
  if (server_ <= 0) return;
  kill(server_, SIGTERM);
  waitpid(server_, nullptr, 0);
}

}  // namespace harness
