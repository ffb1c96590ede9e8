// The headless event source: real clocks, no screen to look at.
//
// The thread sleeps in ppoll until the next timer, a signal or a watched
// descriptor: nothing wakes it between ticks. SIGTERM, SIGINT and SIGHUP
// end the program in whatever state it is (termination.h); SIGUSR1 writes
// a screenshot.
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include "host/drawing/screenshot.h"
#include "host/events/event_sources.h"
#include "host/events/termination.h"
#include "host/system/clock.h"

namespace host {

namespace {

// How long the thread may go without waiting before a retrieval looks.
constexpr std::int64_t kBusyLookMs = 1000;

class HeadlessEventSource final : public EventSource {
 public:
  HeadlessEventSource() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGUSR1);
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

  // A wait whose time has come returns at once, without a look: a timer
  // is due, and a thread that runs late all along still looks as it
  // retrieves its messages (Poll).
  void Wait(std::int64_t deadlineMs) override {
    if (deadlineMs == kNoDeadline) {
      PollWatchedDescriptors(-1);
    } else {
      const std::int64_t remaining = deadlineMs - clock::MonotonicMs();
      if (remaining <= 0) return;
      PollWatchedDescriptors(remaining);
    }
    lastLookMs_ = clock::MonotonicMs();
  }

  // The thread waits, and so looks, whenever it has nothing to retrieve: a
  // retrieval looks only when the thread has not waited for a while, so
  // that what arrives is not kept behind a long run of messages, while a
  // tick's few messages make no look of their own before the wait.
  void Poll() override {
    const std::int64_t now = clock::MonotonicMs();
    if (now - lastLookMs_ < kBusyLookMs) return;
    lastLookMs_ = now;
    PollWatchedDescriptors(0);
  }

  bool ScreenWatched() const override { return false; }

  // SIGUSR1 stays blocked meanwhile and is taken at the next wait; a
  // signal that asks the device to end cuts the sleep short.
  void Sleep(std::int64_t untilMs) override {
    for (std::int64_t now = clock::MonotonicMs(); now < untilMs && !EndingAsked();
         now = clock::MonotonicMs()) {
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
      WriteScreenshot();
    }
  }

  Termination termination_;
  sigset_t previousMask_{};
  int signalDescriptor_ = -1;
  // When the descriptors were last looked at; start-up counts as a look.
  std::int64_t lastLookMs_ = clock::MonotonicMs();
};

}  // namespace

std::unique_ptr<EventSource> MakeHeadlessEventSource() {
  return std::make_unique<HeadlessEventSource>();
}

}  // namespace host
