/*
 * Makes and removes the temporary folders under which tests keep the device's files. A device home
 * is such a folder with the environment pointed into it; the variables are not put back
 * afterwards. Failure to make a folder travels up as an empty name, which callers have to check.
 */
#include "tests/support/temporary_home.h"

#include <errno.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace harness {

namespace {

std::filesystem::path TestsFolder() {
#ifdef WENLOX_TEST_TEMPORARY
  std::error_code ignored;
  std::filesystem::create_directories(WENLOX_TEST_TEMPORARY, ignored);
  // Whether the folder is there decides, not whether creating it succeeded.
  if (std::filesystem::is_directory(WENLOX_TEST_TEMPORARY, ignored)) return WENLOX_TEST_TEMPORARY;
#endif
  return std::filesystem::temp_directory_path();
}

}  // namespace

std::string MakeTemporaryDirectory(const std::string& prefix) {
  std::string pattern = (TestsFolder() / (prefix + "-XXXXXX")).string();
  // mkdtemp replaces the six X's in place, so it needs a writable buffer.
  const char* made = mkdtemp(pattern.data());
  return made ? std::string(made) : std::string();
}

std::string MakeDeviceHome(const std::string& prefix) {
  std::string home = MakeTemporaryDirectory(prefix);
  // Returned before any variable changes, so the environment stays as it was.
  if (home.empty()) return home;
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
  std::filesystem::create_directories(home + "/runtime");
  std::filesystem::permissions(home + "/runtime", std::filesystem::perms::owner_all);
  setenv("XDG_RUNTIME_DIR", (home + "/runtime").c_str(), 1);
  return home;
}

void RemoveTemporaryDirectory(const std::string& folder) {
  std::error_code ignored;
  // Each folder gets its permissions before the iterator steps into it, so that its contents can
  // be listed and removed.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ignored)) {
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  }
  std::filesystem::remove_all(folder, ignored);
}

ProgramHome::ProgramHome()
    : home_(MakeDeviceHome(std::string("home-") + program_invocation_short_name)) {
  if (!home_.empty()) return;
  std::fprintf(stderr, "%s: no home of its own can be made; it does not run\n",
               program_invocation_short_name);
  // The constructor has not finished, so the destructor does not run with an empty name.
  std::exit(1);
}

std::string NetworkNamespaceName(const std::string& role) {
  static unsigned made = 0;
  // The process id separates concurrent test programs and the counter separates calls within one:
  // "wlx-a-4711-1", then "wlx-a-4711-2".
  std::string name = "wlx-" + role + "-" + std::to_string(getpid()) + "-" + std::to_string(++made);
  // Opening the stream is enough to leave an empty file as the note.
  const std::ofstream note(TestsFolder() / ("netns-" + name));
  return name;
}

}  // namespace harness
