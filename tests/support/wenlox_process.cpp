/*
 * Runs a program as a child process in a home directory of its own and lets a test wait for it,
 * signal it and read what it leaves behind. Start keeps its child in child_ for later waits and
 * signals, while Run forks a separate one and collects it before returning. Both go through
 * ExecInHome, which sets namespace, environment, output files and user before execv. Once
 * WaitForExit has set reaped_, neither Signal nor the destructor uses the process id, which the
 * kernel may have given to another process.
 */
#include "tests/support/wenlox_process.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "host/system/processes.h"
#include "tests/support/png_file.h"
#include "tests/support/program_harness.h"
#include "tests/support/temporary_home.h"
#include "tests/support/veth_pair.h"

namespace harness {

namespace fs = std::filesystem;

// The condition is asked before the clock, so it is tried at least once even with a limit of zero,
// and once more after the last sleep. The wait can overrun the limit by that sleep and the time
// the condition takes.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// The state letter after the command's name in /proc/<pid>/stat.
bool Sleeps(pid_t task) {
  const std::optional<host::ProcessStat> stat = host::ReadProcessStat(task);
  return stat && stat->state == 'S';
}

WenloxProcess::WenloxProcess() {
  home_ = MakeTemporaryDirectory("wenlox-process");
  fs::create_directories(home_ + "/runtime");
  fs::permissions(home_ + "/runtime", fs::perms::owner_all);
}

// The home is only borrowed: the first process must outlive this one, whose destructor leaves the
// folder alone.
WenloxProcess::WenloxProcess(SameHomeAs sameHome) : home_(sameHome.first.home_), ownsHome_(false) {}

WenloxProcess::~WenloxProcess() {
  // The child is killed and collected before the home is removed, so it cannot write new files
  // into a folder being deleted.
  if (child_ > 0 && !reaped_) {
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
  }
  if (!ownsHome_) return;
  std::error_code ignored;
  fs::remove_all(home_, ignored);
}

namespace {

// In a child: the home's environment, the output to these files, then the
// program with its arguments, in the network namespace when one is named
// and as the user when one is named (0: this one). A test killed by its
// time limit takes the program with it.
[[noreturn]] void ExecInHome(const std::string& home, const std::string& binary,
                             const std::vector<std::string>& arguments,
                             const std::map<std::string, std::string>& environment,
                             const std::string& outputPath, const std::string& errorPath,
                             const std::string& networkNamespace = "", uid_t user = 0) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The namespace is entered while the process still has its first user's rights, which setns
  // needs. Exit code 126 stands for a failed preparation and 127 for a program that could not be
  // executed.
  if (!networkNamespace.empty() && !EnterNamespace(networkNamespace)) _exit(126);
  for (const char* name :
       {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "DISPLAY", "WENLOX_SCREEN",
        "WENLOX_ZOOM", "WENLOX_INPUT_TRACE", "WENLOX_TEST_TIMER_MS"}) {
    unsetenv(name);
  }
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (home + "/runtime").c_str(), 1);
  // Applied last, so a test's own values win, even over HOME and XDG_RUNTIME_DIR.
  for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
  // Opened before the change of user; the descriptors stay usable after it. O_TRUNC drops what an
  // earlier run wrote.
  const int output = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int errors = open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(output, STDOUT_FILENO);
  dup2(errors, STDERR_FILENO);
  // The group has to change first, because after setuid the process no longer has the right to do
  // it. The user's number serves as the group's too.
  if (user != 0 && (setgid(user) != 0 || setuid(user) != 0)) _exit(126);
  std::vector<char*> argv{const_cast<char*>("wenlox")};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  execv(binary.c_str(), argv.data());
  _exit(127);
}

}  // namespace

void WenloxProcess::Start(const std::string& binary,
                          const std::map<std::string, std::string>& environment,
                          const std::string& networkNamespace) {
  HandHomeToUser();
  const pid_t forked = fork();
  if (forked == 0) {
    ExecInHome(home_, binary, {}, environment, "/dev/null", home_ + "/stderr", networkNamespace,
               runAs_);
  }
  // A failed fork (-1) is stored as 0, which waits and signals take as no child.
  child_ = forked > 0 ? forked : 0;
  reaped_ = false;
}

WenloxProcess::Finished WenloxProcess::Run(const std::string& binary,
                                           const std::vector<std::string>& arguments,
                                           std::chrono::seconds limit,
                                           const std::map<std::string, std::string>& environment,
                                           const std::string& networkNamespace) const {
  const std::string outputPath = home_ + "/run-stdout";
  const std::string errorPath = home_ + "/run-stderr";
  HandHomeToUser();
  const pid_t child = fork();
  if (child == 0) {
    ExecInHome(home_, binary, arguments, environment, outputPath, errorPath, networkNamespace,
               runAs_);
  }
  Finished finished;
  int status = 0;
  const bool ended =
      child > 0 && WaitUntil([&] { return waitpid(child, &status, WNOHANG) == child; }, limit);
  // On a timeout exitCode keeps its -1, but what the program had printed by then is still
  // returned.
  if (!ended && child > 0) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  } else if (ended) {
    // An exit with 3 gives 3; an end by SIGKILL (9) gives 128 + 9 = 137.
    finished.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  finished.output = ReadFile(outputPath);
  finished.errors = ReadFile(errorPath);
  return finished;
}

void WenloxProcess::HandHomeToUser() const {
  if (runAs_ == 0) return;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(home_)) {
    // lchown changes a symbolic link itself and not the file it points to, which may lie outside
    // the home. The iterator does not list the home folder, hence the separate call after the
    // loop.
    lchown(entry.path().c_str(), runAs_, runAs_);
  }
  lchown(home_.c_str(), runAs_, runAs_);
}

// A child that has ended publishes nothing more: the wait stops there. Only
// the child's own entry ("window-<pid>-<handle>") counts: one that a killed
// copy of the same home left stays until the entries are next read.
bool WenloxProcess::WaitUntilPublished(std::chrono::seconds limit) const {
  const std::string published = home_ + "/runtime/wenlox";
  // The closing dash keeps process 12 from matching an entry of process 123.
  const std::string entry = "window-" + std::to_string(child_) + "-";
  auto isPublished = [&] {
    std::error_code error;
    // With an error code, a folder that does not exist yet gives an empty listing instead of an
    // exception.
    for (const fs::directory_entry& each : fs::directory_iterator(published, error)) {
      if (each.path().filename().string().starts_with(entry)) return true;
    }
    return false;
  };
  WaitUntil([&] { return isPublished() || HasEnded(); }, limit);
  return isPublished();
}

// Without reaping it, so that WaitForExit still learns how it ended.
bool WenloxProcess::HasEnded() const {
  siginfo_t ended{};
  // With WNOHANG, waitid also answers 0 for a child that still runs and leaves si_pid at 0, so the
  // id has to be compared as well.
  return child_ > 0 &&
         waitid(P_PID, static_cast<id_t>(child_), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         ended.si_pid == child_;
}

int WenloxProcess::WaitForExit(std::chrono::seconds limit) {
  int status = 0;
  // Without a child, or once its status has been collected, this answers -1 at once instead of
  // waiting out the limit.
  const bool ended = child_ > 0 && !reaped_ &&
                     WaitUntil([&] { return waitpid(child_, &status, WNOHANG) == child_; }, limit);
  if (!ended) return -1;
  reaped_ = true;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void WenloxProcess::Signal(int signal) const {
  // With an id of 0, kill would signal the test's own process group.
  if (child_ > 0 && !reaped_) kill(child_, signal);
}

long WenloxProcess::VoluntarySwitches() const {
  std::ifstream status("/proc/" + std::to_string(child_) + "/status");
  for (std::string line; std::getline(status, line);) {
    // The match is at the start of the line, so "nonvoluntary_ctxt_switches:" is passed over.
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
      return std::atol(line.c_str() + line.find(':') + 1);
    }
  }
  return -1;
}

host::Surface WenloxProcess::Screenshot(const std::string& path, std::chrono::seconds limit) const {
  host::Surface picture;
  // A signal to no child (-1) would go to every process there is.
  if (child_ <= 0) return picture;
  std::error_code ignored;
  // An older picture at this path would satisfy the wait at once, so it goes before the signal is
  // sent.
  fs::remove(path, ignored);
  Signal(SIGUSR1);
  WaitUntil(
      [&] {
        picture = ReadPng(path);
        return picture.width > 0;
      },
      limit);
  return picture;
}

// XDG_DATA_HOME is unset for the child, so the path follows the default, .local/share under HOME.
std::string WenloxProcess::DevicePath(const std::string& relative) const {
  return home_ + "/.local/share/wenlox/device/" + relative;
}

// Holds the output of the program begun by Start; Run writes to a file of its own.
std::string WenloxProcess::ErrorOutput() const { return ReadFile(home_ + "/stderr"); }

}  // namespace harness
