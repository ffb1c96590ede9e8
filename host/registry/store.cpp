#include "host/registry/store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "host/registry/file_format.h"

namespace host::registry {

namespace {

// A registry file is a few hundred bytes; a larger one is read only this far.
constexpr std::size_t kMaxFileBytes = std::size_t{16} * 1024 * 1024;
constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;

Content current;

std::string ConfigFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && config[0] == '/') return config;
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return std::string(home) + "/.config";
  const passwd* user = getpwuid(getuid());
  return std::string(user ? user->pw_dir : "") + "/.config";
}

std::string ParentFolder(const std::string& path) { return path.substr(0, path.rfind('/')); }

bool IsFolder(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Makes the folder and the missing ones above it, each with mode 0700.
bool MakeFolders(const std::string& folder) {
  for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    std::string prefix = folder.substr(0, end);
    if (!IsFolder(prefix) && mkdir(prefix.c_str(), kFolderMode) != 0) return false;
    if (end == std::string::npos) return true;
  }
}

bool WriteWhole(int file, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t written = write(file, text.data() + done, text.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

bool WriteFileAtomically(const std::string& path, const std::string& text) {
  std::string folder = ParentFolder(path);
  if (!MakeFolders(folder)) return false;
  std::string temporary = folder + "/.registry.reg.XXXXXX";
  int file = mkstemp(temporary.data());
  if (file < 0) return false;
  bool written = WriteWhole(file, text) && fchmod(file, kFileMode) == 0 && fsync(file) == 0;
  written = close(file) == 0 && written;
  if (written && rename(temporary.c_str(), path.c_str()) == 0) return true;
  unlink(temporary.c_str());
  return false;
}

}  // namespace

std::string RegistryFilePath() { return ConfigFolder() + "/wenlox/registry.reg"; }

void ReloadRegistry() {
  int file = open(RegistryFilePath().c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) {
    if (errno == ENOENT || errno == ENOTDIR) current = Content{};
    return;
  }
  std::string text;
  char buffer[16384];
  while (text.size() < kMaxFileBytes) {
    ssize_t got = read(file, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  close(file);
  if (text.size() > kMaxFileBytes) text.resize(kMaxFileBytes);
  current = ParseRegistryFile(text);
}

const Content& CurrentRegistry() { return current; }

bool StoreRegistry(const Content& content) {
  if (!WriteFileAtomically(RegistryFilePath(), SerialiseRegistryFile(content))) return false;
  current = content;
  return true;
}

void ForgetRegistry() { current = Content{}; }

}  // namespace host::registry
