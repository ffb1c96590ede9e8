// The headless event source: real clocks, no screen to look at.
//
// The thread sleeps in ppoll until the next timer, a signal or a watched
// descriptor: nothing wakes it between ticks. SIGTERM, SIGINT and SIGHUP
// end the program in whatever state it is (termination.h); SIGUSR1 writes
// a screenshot.
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>

#include "host/drawing/screenshot.h"
#include "host/events/event_sources.h"
#include "host/events/termination.h"
#include "host/system/clock.h"

namespace host {

namespace {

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

  void Wait(std::int64_t deadlineMs) override {
    if (deadlineMs == kNoDeadline) {
      PollWatchedDescriptors(-1);
    } else {
      PollWatchedDescriptors(std::max<std::int64_t>(0, deadlineMs - clock::MonotonicMs()));
    }
    lastLookMs_ = clock::MonotonicMs();
  }

  // Every retrieval of a message looks; the looks of one millisecond (the
  // retrievals of one tick's messages) are one, since a wait looks again
  // before it sleeps and nothing that arrives is kept from the program.
  void Poll() override {
    const std::int64_t now = clock::MonotonicMs();
    if (now == lastLookMs_) return;
    lastLookMs_ = now;
    PollWatchedDescriptors(0);
  }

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
  std::int64_t lastLookMs_ = -1;  // when the descriptors were last looked at
};

}  // namespace

std::unique_ptr<EventSource> MakeHeadlessEventSource() {
  return std::make_unique<HeadlessEventSource>();
}

}  // namespace host
