// Runs the whole program on a scripted device in a fresh temporary home.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/host.h"
#include "platform/types.h"
#include "tests/support/file_overrides_dropped.h"

namespace harness {

struct DeviceOptions {
  int screenWidth = 240;
  int screenHeight = 320;
  SYSTEMTIME start{2008, 12, 6, 27, 9, 5, 7, 0};  // local time at virtual time 0
  // How long a program that the device starts may run, in real time.
  std::int64_t startedProgramLimitMs = host::kStartedProgramLimitMs;
};

// A new temporary home (HOME and the XDG folders point into it), a scripted
// device booted in it on which the program is the only process (as
// "Wenlox2.exe"), the program's state at its start values and its module
// loaded. Powers off and removes the home when the test ends.
class ScriptedDevice {
 public:
  explicit ScriptedDevice(const DeviceOptions& options = {});
  ~ScriptedDevice();
  ScriptedDevice(const ScriptedDevice&) = delete;
  ScriptedDevice& operator=(const ScriptedDevice&) = delete;

  HINSTANCE instance() const { return instance_; }
  const std::string& home() const { return home_; }
  // Host paths of the device's file system and the registry file.
  std::string DevicePath(const std::string& relative) const;
  std::string RegistryPath() const;

  // Runs the program's entry to its end, as a new process would (its state
  // at its start values, its open streams closed at the end), and answers
  // its exit code. Run again, it is the program started anew on the same
  // device: the clock, the files and the dial-up script go on.
  int RunProgram();

  // While blocked, the counter file's folder is read-only (to root too), so
  // every write of the counter file fails (EACCES) and the file keeps what
  // it held; reading it goes on.
  void BlockCounterFileWrites(bool blocked);

 private:
  std::string home_;
  HINSTANCE instance_{};
  std::unique_ptr<FileOverridesDropped> writesBlocked_;
};

// Posts WM_CLOSE to the display window at virtual time `timeMs`: the
// program ends as by Exit.
void CloseProgramAt(std::int64_t timeMs);
// Retrieves and dispatches messages as the program's loop does, up to and
// including the display's paint, and composes the screen as the view does:
// one tick of a program that runs on the scripted clock, which jumps to it.
void RunToTheDisplaysPaint();
// A registry file whose settings key has the target GPRS, then `values`
// (lines such as "\"lang\"=dword:00000001\n").
std::string SettingsWithTargetGprs(const std::string& values = "");

std::string ReadFile(const std::string& path);
// The lines of a text, without their line ends.
std::vector<std::string> Lines(const std::string& text);
// How often `part` stands in `text`, overlapping ones too.
int Occurrences(const std::string& text, const std::string& part);
// The integers of a counter file's text, in order, as far as they read.
std::vector<long long> CounterFileValues(const std::string& text);
void WriteFile(const std::string& path, const std::string& content);
// Which file lies at the path (its inode number); 0 when there is none. A
// file written anew and moved into its place is another file.
unsigned long FileIdentity(const std::string& path);

}  // namespace harness
