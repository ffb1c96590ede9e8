/*
 * Boots a scripted device and pumps the calling thread's messages up to a chosen virtual time.
 */
#include "tests/support/scripted_host.h"

#include "host/events/scripted.h"
#include "platform/windows.h"

namespace harness {

void BootScripted(int screenWidth, int screenHeight) {
  host::DeviceConfig config;
  config.source = host::EventSourceKind::Scripted;
  config.screenWidth = screenWidth;
  config.screenHeight = screenHeight;
  host::Boot(config);
}

void RunUntil(std::int64_t timeMs) {
  // The quit message makes GetMessageW return zero, which ends the loop below.
  host::scripted::At(timeMs, [] { PostQuitMessage(0); });
  MSG message;
  while (GetMessageW(&message, HWND{}, 0, 0)) DispatchMessageW(&message);
}

}  // namespace harness
