/*
 * Boots a scripted device in a temporary home and runs the program's WinMain inside the test's own
 * process. The program keeps its state in the global appState, so that state is reset at boot and
 * again before each run, while the device stays up from one run to the next. RunProgram returns
 * when WinMain does, so a test schedules its events, the closing one included, beforehand. The
 * free functions read and write the files that the test and the program share.
 */
#include "tests/support/program_harness.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/app_state.h"
#include "host/drawing/screen.h"
#include "host/events/scripted.h"
#include "host/system/processes.h"
#include "platform/entry.h"
#include "platform/files.h"
#include "platform/windows.h"
#include "tests/support/temporary_home.h"
#include "wenlox_resources.h"

namespace harness {

// The home is made in the initialiser list, so HOME and the XDG variables already point into it
// when host::Boot runs.
ScriptedDevice::ScriptedDevice(const DeviceOptions& options)
    : home_(MakeDeviceHome("wenlox-test")) {
  host::DeviceConfig config;
  config.screenWidth = options.screenWidth;
  config.screenHeight = options.screenHeight;
  config.source = host::EventSourceKind::Scripted;
  config.scriptedStart = options.start;
  config.startedProgramLimitMs = options.startedProgramLimitMs;
  config.claimDevice = true;
  host::Boot(config);
  // The device runs the program alone, whatever else runs on this machine
  // (other tests start processes named like it); a test lists others itself.
  host::SetScriptedProcesses({u"Wenlox2.exe"});
  ResetAppState();
  instance_ = host::LoadModule(kWenloxResources);
}

// Write permission comes back first, because an ordinary user cannot empty a folder of mode 0500.
// The error code keeps a failed removal from throwing out of the destructor.
ScriptedDevice::~ScriptedDevice() {
  BlockCounterFileWrites(false);
  host::PowerOff();
  std::error_code ignored;
  std::filesystem::remove_all(home_, ignored);
}

std::string ScriptedDevice::DevicePath(const std::string& relative) const {
  return home_ + "/data/wenlox/device/" + relative;
}

std::string ScriptedDevice::RegistryPath() const { return home_ + "/config/wenlox/registry.reg"; }

int ScriptedDevice::RunProgram() {
  ResetAppState();
  // WinMain takes a writable command line; the lone zero makes it an empty one.
  char16_t commandLine[1] = {0};
  const int exitCode = WinMain(instance_, HINSTANCE{}, commandLine, 5);
  // The end of the process closes the streams that start-up left open.
  if (appState.logFile != nullptr) {
    fclose(appState.logFile);
    // Cleared so that a test looking at appState after the run does not find a closed stream.
    appState.logFile = nullptr;
  }
  return exitCode;
}

void ScriptedDevice::BlockCounterFileWrites(bool blocked) {
  const std::string folder = DevicePath("Windows");
  std::error_code ignored;
  // The folder may not exist before the program's first run, and chmod needs it there.
  std::filesystem::create_directories(folder, ignored);
  chmod(folder.c_str(), blocked ? 0500 : 0700);
  // Mode bits alone do not hold root back, so this object lives as long as the block does.
  // Blocking twice keeps the first one.
  if (blocked && writesBlocked_ == nullptr) {
    writesBlocked_ = std::make_unique<FileOverridesDropped>();
  } else if (!blocked) {
    writesBlocked_.reset();
  }
}

// The window is looked up when the action fires, so this can be called before the program has made
// it.
void CloseProgramAt(std::int64_t timeMs) {
  host::scripted::At(timeMs, [] { PostMessageW(appState.mainWindow, WM_CLOSE, 0, 0); });
}

void RunToTheDisplaysPaint() {
  MSG message{};
  while (GetMessageW(&message, HWND{}, 0, 0)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
    // Checked after the dispatch, so the paint has been handled by then. WM_QUIT ends the loop
    // too, and the screen is composed in either case.
    if (message.message == WM_PAINT && message.hwnd == appState.mainWindow) break;
  }
  host::ComposeScreen();
}

// The bytes are UTF-16 units, low byte first, closed by a zero unit. `values` lands under the same
// key because no other key line comes between.
std::string SettingsWithTargetGprs(const std::string& values) {
  return "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\n"
         "\"connection\"=hex:47,00,50,00,52,00,53,00,00,00\n" +
         values;
}

// A missing file reads as an empty text, just like an empty file.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// A line end at the very end adds no empty line: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  // The search goes on one character after each find, so "aa" stands twice in "aaa".
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

std::vector<long long> CounterFileValues(const std::string& text) {
  std::istringstream in(text);
  std::vector<long long> values;
  // Reading stops at the first thing that is not an integer: "12 7 x 9" gives 12 and 7.
  for (long long value = 0; in >> value;) values.push_back(value);
  return values;
}

// An existing file is emptied and written in place, so its FileIdentity stays the same.
void WriteFile(const std::string& path, const std::string& content) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

unsigned long FileIdentity(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 ? static_cast<unsigned long>(status.st_ino) : 0;
}

}  // namespace harness
