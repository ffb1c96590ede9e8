// Which windows other Wenlox processes can find: every top-level window of
// the program, under its class and its current title.
#include "host/peers/peer_windows.h"
#include "host/system/event_source.h"
#include "host/windowing/device_windows.h"
#include "host/windowing/window_store.h"

namespace host::windows {

namespace {

bool IsPublished(const Window* window) {
  return !window->IsChild() && window->classInstance != kHostInstance;
}

// Requests of other processes to raise a window wake the thread.
void ListenForPeerRequests() {
  int descriptor = PeerRequestDescriptor();
  if (descriptor < 0) return;
  WatchDescriptor(descriptor, [] { TakePeerRequests(); });
}

}  // namespace

void PublishToPeers(const Window* window) {
  if (!IsPublished(window)) return;
  PublishWindow(window->handle, window->className, window->title);
  ListenForPeerRequests();
}

void WithdrawFromPeers(const Window* window) {
  if (IsPublished(window)) WithdrawWindow(window->handle);
}

}  // namespace host::windows
