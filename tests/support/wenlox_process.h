// The real `wenlox` program as a child process in a fresh temporary home.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/drawing/surface.h"

namespace harness {

// Asks `condition` every 20 ms until it holds or `limit` has passed;
// answers whether it held.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit);

// Whether the process, or the thread of this id, sleeps at this moment: it
// waits for its next event.
bool Sleeps(pid_t task);

class WenloxProcess {
 public:
  // Makes the home: HOME, with the runtime folder (mode 0700) inside.
  WenloxProcess();
  // Another process in the home of a first one, which keeps the home.
  struct SameHomeAs {
    const WenloxProcess& first;
  };
  explicit WenloxProcess(SameHomeAs sameHome);
  // Kills a child that still runs and removes the home it made.
  ~WenloxProcess();
  WenloxProcess(const WenloxProcess&) = delete;
  WenloxProcess& operator=(const WenloxProcess&) = delete;

  // Starts `binary` with HOME and XDG_RUNTIME_DIR in the home, no XDG data,
  // config or cache home, no DISPLAY and no WENLOX_ variables, then `environment`
  // on top of that; in the named network namespace when one is given. Its
  // standard error goes to a file of the home. It ends with the test.
  void Start(const std::string& binary, const std::map<std::string, std::string>& environment,
             const std::string& networkNamespace = "");
  // The child's process id, also once it has ended (never -1, which kill()
  // would take for every process).
  pid_t pid() const { return child_; }
  // Sends a signal to the child while it has not been reaped; nothing after.
  void Signal(int signal) const;

  // Root only: the next Start or Run runs the program as this user, in a
  // home that is made that user's, so that its processes stay out of the
  // process lists of the tests that run beside it, and the files of the home
  // that it may not read are its own.
  void RunAs(uid_t user) { runAs_ = user; }

  // What a run of `binary` with options printed and how it ended.
  struct Finished {
    int exitCode = -1;  // -1: it did not end within the limit and was killed
    std::string output;
    std::string errors;
  };
  // Runs `binary` with `arguments` in this home, in the same environment and
  // as the same user as Start, in the named network namespace when one is
  // given, and waits up to `limit` for it to end. Any process started here
  // before goes on running.
  Finished Run(const std::string& binary, const std::vector<std::string>& arguments,
               std::chrono::seconds limit,
               const std::map<std::string, std::string>& environment = {},
               const std::string& networkNamespace = "") const;

  // The program is known to run once its window is published to other
  // copies, which it does after its window's creation has polled the
  // connections once; false when it is not within `limit` or the program
  // has ended.
  bool WaitUntilPublished(std::chrono::seconds limit) const;
  // The exit code (128 + the signal when one ended it); -1 while it runs on.
  int WaitForExit(std::chrono::seconds limit);

  // How often the process has given up the processor so far: it does when
  // it sleeps, so a count that stays put means it did not wake up.
  long VoluntarySwitches() const;

  // Sends SIGUSR1 and answers the screenshot that it writes to `path`
  // (empty when none comes within `limit`).
  host::Surface Screenshot(const std::string& path, std::chrono::seconds limit) const;

  const std::string& home() const { return home_; }
  // A file of the device at its default place, e.g. DevicePath("screen.png").
  std::string DevicePath(const std::string& relative) const;
  std::string ErrorOutput() const;

 private:
  bool HasEnded() const;
  // Makes every file of the home the RunAs user's, when there is one.
  void HandHomeToUser() const;

  std::string home_;
  bool ownsHome_ = true;
  pid_t child_ = 0;
  bool reaped_ = false;
  uid_t runAs_ = 0;
};

}  // namespace harness
