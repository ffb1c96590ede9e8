// The signal handlers only write one byte to the wake pipe ('E' to end,
// 'D' to destroy) and set alarms; the thread does the rest when it wakes.
#include "host/events/termination.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

#include "host/system/event_source.h"
#include "host/windowing/device_windows.h"

namespace host {

namespace {

// Ends the program in stages. A first byte makes the thread call EndProgram, and an alarm
// kDestroyAfterSeconds later makes it call DestroyProgramWindows. A second alarm,
// kExitAfterSeconds after that, exits from the handler itself, so it works even if the thread no
// longer reads the pipe. Handlers receive no context, so the pipe and stage are globals, which one
// Termination at a time can own.
constexpr char kEndByte = 'E';
constexpr char kDestroyByte = 'D';
constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr char kGivingUp[] =
    "wenlox: the program did not end within 5 seconds of being asked to; ending it now\n";
static_assert(kDestroyAfterSeconds + kExitAfterSeconds == 5, "the message names the seconds");

int wakeRead = -1;
int wakeWrite = -1;
volatile sig_atomic_t watchdogStage = 0;  // 0 unarmed, 1 armed, 2 windows destroyed

// Restores errno, since a handler may interrupt code about to read it. A full pipe drops the byte
// instead of blocking.
void Wake(char byte) {
  const int saved = errno;
  const ssize_t written = write(wakeWrite, &byte, 1);
  static_cast<void>(written);
  errno = saved;
}

void OnEndingSignal(int) {
  NoteEndingAsked();
  Wake(kEndByte);
  // Repeated requests do not push the deadline back.
  if (watchdogStage != 0) return;
  watchdogStage = 1;
  alarm(kDestroyAfterSeconds);
}

void OnWatchdog(int) {
  if (watchdogStage == 1) {
    watchdogStage = 2;
    Wake(kDestroyByte);
    alarm(kExitAfterSeconds);
    return;
  }
  const ssize_t written = write(STDERR_FILENO, kGivingUp, sizeof kGivingUp - 1);
  static_cast<void>(written);
  _exit(1);
}

void Handle(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  // Handlers block one another, so checking and setting watchdogStage is never interleaved.
  for (int ending : kEndingSignals) sigaddset(&action.sa_mask, ending);
  sigaddset(&action.sa_mask, SIGALRM);
  sigaction(signal, &action, nullptr);
}

// On the thread: what the handlers asked for.
void TakeWakes() {
  char bytes[64];
  bool end = false, destroy = false;
  for (ssize_t got; (got = read(wakeRead, bytes, sizeof bytes)) > 0;) {
    for (ssize_t i = 0; i < got; ++i) {
      end = end || bytes[i] == kEndByte;
      destroy = destroy || bytes[i] == kDestroyByte;
    }
  }
  // Destroying supersedes ending when both bytes arrive in one drain.
  if (destroy) {
    DestroyProgramWindows();
  } else if (end) {
    EndProgram();
  }
}

}  // namespace

Termination::Termination() {
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_NONBLOCK | O_CLOEXEC) != 0) return;
  wakeRead = pipeEnds[0];
  wakeWrite = pipeEnds[1];
  watchdogStage = 0;
  WatchDescriptor(wakeRead, TakeWakes);
  Handle(SIGALRM, OnWatchdog);
  for (int signal : kEndingSignals) Handle(signal, OnEndingSignal);
}

Termination::~Termination() {
  // Ending signals go first, lest one rearm the alarm; the pipe closes once no handler can write
  // to it.
  for (int signal : kEndingSignals) ::signal(signal, SIG_IGN);
  alarm(0);
  ::signal(SIGALRM, SIG_DFL);
  if (wakeRead < 0) return;
  UnwatchDescriptor(wakeRead);
  close(wakeRead);
  close(wakeWrite);
  wakeRead = wakeWrite = -1;
}

void Termination::AskToEnd() {
  sigset_t all, previous;
  sigfillset(&all);
  // Gives the direct call the exclusion that the handler's mask provides.
  pthread_sigmask(SIG_BLOCK, &all, &previous);
  OnEndingSignal(SIGTERM);
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

}  // namespace host
