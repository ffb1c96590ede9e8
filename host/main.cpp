// The `wenlox` executable: boots the device and runs the program on it.
#include "host/host.h"
#include "platform/entry.h"
#include "platform/windows.h"
#include "wenlox_resources.h"

int main() {
  host::Boot(host::ConfigFromEnvironment());
  HINSTANCE instance = host::LoadModule(kWenloxResources);
  char16_t commandLine[1] = {0};
  int exitCode = WinMain(instance, HINSTANCE{}, commandLine, SW_SHOW);
  host::PowerOff();
  return exitCode;
}
