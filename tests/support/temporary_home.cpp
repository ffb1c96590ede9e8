#include "tests/support/temporary_home.h"

#include <stdlib.h>

#include <filesystem>

namespace harness {

std::string MakeTemporaryDirectory(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  const char* made = mkdtemp(pattern.data());
  return made ? std::string(made) : std::string();
}

std::string MakeDeviceHome(const std::string& prefix) {
  const std::string home = MakeTemporaryDirectory(prefix);
  if (home.empty()) return home;
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
  std::filesystem::create_directories(home + "/runtime");
  std::filesystem::permissions(home + "/runtime", std::filesystem::perms::owner_all);
  setenv("XDG_RUNTIME_DIR", (home + "/runtime").c_str(), 1);
  return home;
}

}  // namespace harness
