// Temporary folders for tests, and homes in which the device keeps its
// files, its registry and its published windows.
#pragma once

#include <string>

namespace harness {

// A new empty folder named after `prefix`, under the folder that the build
// gives its tests (removed at the end of every test run, whatever the tests
// did), or else under the system's temporary folder; empty when none can be
// made.
std::string MakeTemporaryDirectory(const std::string& prefix);

// A new temporary folder that HOME, XDG_CONFIG_HOME (config/), XDG_DATA_HOME
// (data/), XDG_CACHE_HOME (cache/) and XDG_RUNTIME_DIR (runtime/, mode 0700)
// point into.
std::string MakeDeviceHome(const std::string& prefix);

// Removes a temporary folder and everything in it, also what a test left
// without write permission.
void RemoveTemporaryDirectory(const std::string& folder);

// The home of a whole test program, benchmark or fuzz target, made by its
// main before anything runs: from then on HOME and the XDG folders point into
// a new folder named after the program (MakeDeviceHome), so that nothing it
// runs reads or writes the home of whoever runs it, nor finds their running
// copy of Wenlox in their runtime folder. The homes that tests make for
// themselves go on top of it. Removed when the program ends. When no folder
// can be made, the program ends at once with a message instead of running
// in the user's home.
class ProgramHome {
 public:
  ProgramHome();
  ~ProgramHome() { RemoveTemporaryDirectory(home_); }
  ProgramHome(const ProgramHome&) = delete;
  ProgramHome& operator=(const ProgramHome&) = delete;

 private:
  std::string home_;
};

// A name for a network namespace of this test process, `role` in it, noted
// under the tests' folder so that the end of the run removes the namespace
// also when the test could not.
std::string NetworkNamespaceName(const std::string& role);

}  // namespace harness
