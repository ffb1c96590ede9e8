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

// A name for a network namespace of this test process, `role` in it, noted
// under the tests' folder so that the end of the run removes the namespace
// also when the test could not.
std::string NetworkNamespaceName(const std::string& role);

}  // namespace harness
