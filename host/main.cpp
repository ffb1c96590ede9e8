// The `wenlox` executable: reads its Linux options; without any, boots the
// device and runs the program on it.
#include <string>
#include <vector>

#include "host/cli/command_line.h"
#include "host/host.h"
#include "platform/entry.h"
#include "platform/windows.h"
#include "wenlox_resources.h"

int main(int argc, char** argv) {
  const host::cli::CommandLine command =
      host::cli::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (command.action != host::cli::Action::Start) return host::cli::RunCommand(command);
  HINSTANCE instance = host::LoadModule(kWenloxResources);
  host::DeviceConfig config = host::ConfigFromEnvironment();
  // Only the view has a window of the desktop to give the icon to.
  if (config.source == host::EventSourceKind::View) {
    config.windowIcon = host::LoadModuleIcon(instance);
  }
  // Without the device's lock a second copy could write the same files.
  if (!host::Boot(config)) return 1;
  char16_t commandLine[1] = {0};
  int exitCode = WinMain(instance, HINSTANCE{}, commandLine, SW_SHOW);
  host::PowerOff();
  return exitCode;
}
