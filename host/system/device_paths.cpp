/*
 * Works out the host's folders from the environment and maps device paths to host paths below the
 * device root. XdgFolder feeds DataFolder, whose answer KeptDeviceRoot extends and keeps;
 * HostPathInto builds on that root, and HostPathOf wraps it. An empty string means no usable home
 * and passes up through each step, so callers test for it. Apart from MakeParentDirectories,
 * nothing here touches the file system's folders.
 */
#include "host/system/device_paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>

#include "host/system/utf8.h"

namespace host {

namespace {

// An unset or relative HOME gives way to the user's entry in the password database.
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

// An environment variable as last seen, to tell whether it changed without
// making a copy.
struct SeenVariable {
  explicit SeenVariable(const char* variable) : name(variable) {}

  // Only the pointer is kept, so the name must outlive this object; string literals do.
  const char* name;
  bool set = false;
  std::string value;

  bool Changed() const {
    const char* now = std::getenv(name);
    // Unset and set-but-empty count as different states; the text is compared only when there is
    // one.
    return (now != nullptr) != set || (now != nullptr && value != now);
  }
  void Take() {
    const char* now = std::getenv(name);
    set = now != nullptr;
    value = set ? now : "";
  }
};

// The device root, worked out again only when the variables it comes from
// change (tests move the home between devices), so that a path of the
// device costs no copy of it.
const std::string& KeptDeviceRoot() {
  static SeenVariable dataHome{"XDG_DATA_HOME"};
  static SeenVariable home{"HOME"};
  static std::string root;
  static bool known = false;
  if (known && !dataHome.Changed() && !home.Changed()) return root;
  dataHome.Take();
  home.Take();
  const std::string folder = DataFolder();
  root = folder.empty() ? "" : folder + "/device";
  known = true;
  return root;
}

}  // namespace

std::string DataFolder() {
  const std::string dataHome = XdgFolder("XDG_DATA_HOME", "/.local/share");
  return dataHome.empty() ? "" : dataHome + "/wenlox";
}

std::string CacheFolder() {
  const std::string cacheHome = XdgFolder("XDG_CACHE_HOME", "/.cache");
  return cacheHome.empty() ? "" : cacheHome + "/wenlox";
}

std::string DeviceRoot() { return KeptDeviceRoot(); }

bool HostPathInto(LPCWSTR devicePath, std::string* path) {
  if (devicePath == nullptr) return false;
  const std::string& root = KeptDeviceRoot();
  if (root.empty()) return false;
  std::u16string_view rest(devicePath);
  path->assign(root);
  while (!rest.empty()) {
    std::size_t end = 0;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    const std::u16string_view part = rest.substr(0, end);
    // The separator goes with its part, so "\Windows\info.tm" yields an empty part, skipped below,
    // then "Windows" and "info.tm".
    rest.remove_prefix(end < rest.size() ? end + 1 : end);
    if (part.empty() || part == u".") continue;
    // `path` may already hold the root and earlier parts here, so it means nothing after false.
    if (part == u"..") return false;
    path->push_back('/');
    AppendUtf8(part, path);
  }
  // Nothing was appended for a path of only separators and "." parts, which would name the root
  // itself.
  return path->size() != root.size();
}

std::optional<std::string> HostPathOf(LPCWSTR devicePath) {
  std::string path;
  // A UTF-16 unit takes at most 3 bytes in UTF-8, and the 1 is for the slash after the root: 7
  // units reserve 22 bytes beyond it.
  if (devicePath != nullptr)
    path.reserve(KeptDeviceRoot().size() + 3 * std::u16string_view(devicePath).size() + 1);
  if (!HostPathInto(devicePath, &path)) return std::nullopt;
  return path;
}

bool MakeParentDirectories(std::string_view hostPath) {
  char directory[PATH_MAX];
  if (hostPath.size() >= sizeof directory) {
    errno = ENAMETOOLONG;
    return false;
  }
  // What follows the last slash is not made: "/a/b/c" makes "/a" and "/a/b", so ClaimDevice
  // appends a slash to have the root itself made.
  for (std::size_t slash = hostPath.find('/', 1); slash != std::string_view::npos;
       slash = hostPath.find('/', slash + 1)) {
    hostPath.copy(directory, slash);
    directory[slash] = '\0';
    if (mkdir(directory, 0700) == 0) continue;
    // An existing folder also fails mkdir, so stat decides; it follows links and may overwrite
    // errno, hence the copy.
    const int error = errno;
    struct stat existing {};
    if (stat(directory, &existing) != 0) {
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
