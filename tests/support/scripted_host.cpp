#include "tests/support/scripted_host.h"

namespace harness {

void BootScripted(int screenWidth, int screenHeight) {
  host::DeviceConfig config;
  config.source = host::EventSourceKind::Scripted;
  config.screenWidth = screenWidth;
  config.screenHeight = screenHeight;
  host::Boot(config);
}

}  // namespace harness
