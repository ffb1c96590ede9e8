// Temporary folders for tests, and homes in which the device keeps its
// files, its registry and its published windows.
#pragma once

#include <string>

namespace harness {

// A new empty folder under the system's temporary folder, named after
// `prefix`; empty when none can be made.
std::string MakeTemporaryDirectory(const std::string& prefix);

// A new temporary folder that HOME, XDG_CONFIG_HOME (config/), XDG_DATA_HOME
// (data/) and XDG_RUNTIME_DIR (runtime/, mode 0700) point into.
std::string MakeDeviceHome(const std::string& prefix);

}  // namespace harness
