/*
 * Boots the device without the program and pumps its messages by virtual time. BootScripted sets
 * up no home, whereas the fixture makes one before it boots.
 */
#include "tests/support/scripted_host.h"

#include "host/events/scripted.h"
#include "platform/windows.h"
#include "tests/support/temporary_home.h"

namespace harness {

void BootScripted(int screenWidth, int screenHeight) {
  host::DeviceConfig config;
  config.source = host::EventSourceKind::Scripted;
  config.screenWidth = screenWidth;
  config.screenHeight = screenHeight;
  host::Boot(config);
}

void RunUntil(std::int64_t timeMs) {
  // The quit message makes GetMessageW answer zero, which ends the loop.
  host::scripted::At(timeMs, [] { PostQuitMessage(0); });
  MSG message;
  while (GetMessageW(&message, HWND{}, 0, 0)) DispatchMessageW(&message);
}

void ScriptedHost::SetUp() {
  home_ = MakeDeviceHome("wenlox-device");
  host::DeviceConfig config;
  config.source = Source();
  host::Boot(config);
}

void ScriptedHost::TearDown() {
  host::PowerOff();
  // The name is empty when no folder could be made.
  if (!home_.empty()) RemoveTemporaryDirectory(home_);
}

}  // namespace harness
