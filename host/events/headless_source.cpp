// The headless event source: real clocks, no screen to look at.
//
// The thread sleeps in ppoll until the next timer, a signal or a watched
// descriptor: nothing wakes it between ticks. SIGTERM and SIGINT close the
// program's windows as a user would, so that it ends on its own path;
// SIGUSR1 writes a screenshot.
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>

#include "host/drawing/screenshot.h"
#include "host/events/event_sources.h"
#include "host/system/clock.h"
#include "host/windowing/device_windows.h"

namespace host {

namespace {

class HeadlessEventSource final : public EventSource {
 public:
  HeadlessEventSource() {
    sigset_t signals;
    sigemptyset(&signals);
    for (int signal : {SIGTERM, SIGINT, SIGUSR1}) sigaddset(&signals, signal);
    pthread_sigmask(SIG_BLOCK, &signals, &previousMask_);
    signalDescriptor_ = signalfd(-1, &signals, SFD_CLOEXEC | SFD_NONBLOCK);
    if (signalDescriptor_ >= 0) {
      WatchDescriptor(signalDescriptor_, [this] { TakeSignals(); });
    }
  }

  ~HeadlessEventSource() override {
    if (signalDescriptor_ >= 0) {
      UnwatchDescriptor(signalDescriptor_);
      close(signalDescriptor_);
    }
    pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
  }

  HeadlessEventSource(const HeadlessEventSource&) = delete;
  HeadlessEventSource& operator=(const HeadlessEventSource&) = delete;

  void Wait(std::int64_t deadlineMs) override {
    if (deadlineMs == kNoDeadline) {
      PollWatchedDescriptors(-1);
      return;
    }
    PollWatchedDescriptors(std::max<std::int64_t>(0, deadlineMs - clock::MonotonicMs()));
  }

  void Poll() override { PollWatchedDescriptors(0); }

  // Signals stay blocked meanwhile and are taken at the next wait.
  void Sleep(std::int64_t untilMs) override {
    for (std::int64_t now = clock::MonotonicMs(); now < untilMs; now = clock::MonotonicMs()) {
      std::int64_t remaining = untilMs - now;
      timespec pause{static_cast<time_t>(remaining / 1000),
                     static_cast<long>((remaining % 1000) * 1000000)};
      nanosleep(&pause, nullptr);
    }
  }

 private:
  void TakeSignals() {
    signalfd_siginfo received;
    while (read(signalDescriptor_, &received, sizeof received) == sizeof received) {
      if (received.ssi_signo == SIGUSR1) {
        WriteScreenshot();
      } else {
        CloseProgramWindows();
      }
    }
  }

  sigset_t previousMask_{};
  int signalDescriptor_ = -1;
};

}  // namespace

std::unique_ptr<EventSource> MakeHeadlessEventSource() {
  return std::make_unique<HeadlessEventSource>();
}

}  // namespace host
