#include "tests/support/program_harness.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/app_state.h"
#include "platform/entry.h"
#include "tests/support/temporary_home.h"
#include "wenlox_resources.h"

namespace harness {

ScriptedDevice::ScriptedDevice(const DeviceOptions& options)
    : home_(MakeDeviceHome("wenlox-test")) {
  host::DeviceConfig config;
  config.screenWidth = options.screenWidth;
  config.screenHeight = options.screenHeight;
  config.source = host::EventSourceKind::Scripted;
  config.scriptedStart = options.start;
  config.claimDevice = true;
  host::Boot(config);
  ResetAppState();
  instance_ = host::LoadModule(kWenloxResources);
}

ScriptedDevice::~ScriptedDevice() {
  host::PowerOff();
  std::error_code ignored;
  std::filesystem::remove_all(home_, ignored);
}

std::string ScriptedDevice::DevicePath(const std::string& relative) const {
  return home_ + "/data/wenlox/device/" + relative;
}

std::string ScriptedDevice::RegistryPath() const { return home_ + "/config/wenlox/registry.reg"; }

int ScriptedDevice::RunProgram() {
  char16_t commandLine[1] = {0};
  const int exitCode = WinMain(instance_, HINSTANCE{}, commandLine, 5);
  // The end of the process closes the streams that start-up left open.
  if (appState.logFile != nullptr) {
    std::fclose(appState.logFile);
    appState.logFile = nullptr;
  }
  return exitCode;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void WriteFile(const std::string& path, const std::string& content) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

}  // namespace harness
