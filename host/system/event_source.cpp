// The installed event source and the descriptors that wake it.
#include "host/system/event_source.h"

#include <poll.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <map>
#include <vector>

#include "host/system/diagnostics.h"

namespace host {

namespace {

std::unique_ptr<EventSource>& Installed() {
  static std::unique_ptr<EventSource> source;
  return source;
}

volatile std::sig_atomic_t endingAsked = 0;

std::uint64_t looks = 0;

std::map<int, std::function<void()>>& Watched() {
  static std::map<int, std::function<void()>> watched;
  return watched;
}

timespec TimeoutOf(std::int64_t timeoutMs) {
  return timespec{static_cast<time_t>(timeoutMs / 1000),
                  static_cast<long>((timeoutMs % 1000) * 1000000)};
}

}  // namespace

bool ScreenIsWatched() { return !Installed() || Installed()->ScreenWatched(); }

void NoteEndingAsked() { endingAsked = 1; }

bool EndingAsked() { return endingAsked != 0; }

void InstallEventSource(std::unique_ptr<EventSource> source) {
  endingAsked = 0;
  Installed() = std::move(source);
}

void RemoveEventSource() {
  Installed().reset();
  endingAsked = 0;
}

EventSource& CurrentEventSource() {
  if (!Installed()) {
    Say("the device waits before it has booted");
    std::abort();
  }
  return *Installed();
}

void WatchDescriptor(int descriptor, std::function<void()> onReadable) {
  Watched()[descriptor] = std::move(onReadable);
}

void UnwatchDescriptor(int descriptor) { Watched().erase(descriptor); }

namespace {

bool PollInto(std::vector<pollfd>& descriptors, std::int64_t timeoutMs) {
  descriptors.clear();
  for (auto& [descriptor, callback] : Watched()) descriptors.push_back({descriptor, POLLIN, 0});
  timespec timeout = TimeoutOf(timeoutMs < 0 ? 0 : timeoutMs);
  int ready =
      ppoll(descriptors.data(), descriptors.size(), timeoutMs < 0 ? nullptr : &timeout, nullptr);
  if (ready < 0) return false;
  ++looks;
  if (ready == 0) return false;
  bool handled = false;
  for (const pollfd& descriptor : descriptors) {
    if (!(descriptor.revents & (POLLIN | POLLHUP | POLLERR))) continue;
    // A callback may unwatch descriptors, its own included.
    auto watched = Watched().find(descriptor.fd);
    if (watched == Watched().end()) continue;
    std::function<void()> callback = watched->second;
    callback();
    handled = true;
  }
  return handled;
}

}  // namespace

// The list is kept from wait to wait, so that a wait takes nothing from the
// heap; a wait inside a callback (a modal loop that it runs) makes its own.
bool PollWatchedDescriptors(std::int64_t timeoutMs) {
  static std::vector<pollfd> kept;
  static bool polling = false;
  if (polling) {
    std::vector<pollfd> nested;
    return PollInto(nested, timeoutMs);
  }
  struct Polling {
    Polling() { polling = true; }
    ~Polling() { polling = false; }
  } during;
  return PollInto(kept, timeoutMs);
}

std::uint64_t WatchedDescriptorLooks() { return looks; }

}  // namespace host
