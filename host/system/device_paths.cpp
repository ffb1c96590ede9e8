#include "host/system/device_paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "host/system/utf8.h"

namespace host {

namespace {

std::string HomeDirectory() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  const passwd* account = getpwuid(getuid());
  return account != nullptr && account->pw_dir != nullptr ? account->pw_dir : "";
}

// An XDG folder counts only when it is an absolute path; else the folder
// under the home.
std::string XdgFolder(const char* variable, const char* underHome) {
  const char* folder = std::getenv(variable);
  if (folder != nullptr && folder[0] == '/') return folder;
  const std::string home = HomeDirectory();
  return home.empty() ? "" : home + underHome;
}

bool IsSeparator(char16_t unit) { return unit == u'\\' || unit == u'/'; }

}  // namespace

std::string DataFolder() {
  const std::string dataHome = XdgFolder("XDG_DATA_HOME", "/.local/share");
  return dataHome.empty() ? "" : dataHome + "/wenlox";
}

std::string CacheFolder() {
  const std::string cacheHome = XdgFolder("XDG_CACHE_HOME", "/.cache");
  return cacheHome.empty() ? "" : cacheHome + "/wenlox";
}

std::string DeviceRoot() {
  const std::string folder = DataFolder();
  return folder.empty() ? "" : folder + "/device";
}

std::optional<std::string> HostPathOf(LPCWSTR devicePath) {
  if (devicePath == nullptr) return std::nullopt;
  std::string root = DeviceRoot();
  if (root.empty()) return std::nullopt;
  std::string relative;
  std::u16string_view rest(devicePath);
  while (!rest.empty()) {
    std::size_t end = 0;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    const std::u16string_view part = rest.substr(0, end);
    rest.remove_prefix(end < rest.size() ? end + 1 : end);
    if (part.empty() || part == u".") continue;
    if (part == u"..") return std::nullopt;
    relative += "/" + ToUtf8(part);
  }
  if (relative.empty()) return std::nullopt;
  return root + relative;
}

bool MakeParentDirectories(const std::string& hostPath) {
  for (std::size_t slash = hostPath.find('/', 1); slash != std::string::npos;
       slash = hostPath.find('/', slash + 1)) {
    const std::string directory = hostPath.substr(0, slash);
    if (mkdir(directory.c_str(), 0700) == 0) continue;
    const int error = errno;
    struct stat existing {};
    if (stat(directory.c_str(), &existing) != 0) {
      errno = error;
      return false;
    }
    if (!S_ISDIR(existing.st_mode)) {
      errno = ENOTDIR;
      return false;
    }
  }
  return true;
}

}  // namespace host
