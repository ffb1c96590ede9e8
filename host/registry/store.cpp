#include "host/registry/store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "host/registry/file_format.h"
#include "host/system/diagnostics.h"
#include "host/system/folder_trust.h"
#include "host/system/regular_files.h"

namespace host::registry {

namespace {

// A registry file is a few hundred bytes; a larger one is not read.
constexpr std::size_t kMaxFileBytes = std::size_t{1024} * 1024;
constexpr mode_t kFolderMode = 0700;

Content current;
// The form of the file as last read, which it keeps when it is written.
FileForm currentForm = FileForm::Regedit4;
// A file that is there but could not be read whole is not written over:
// what it holds would be lost.
bool fileUnread = false;

std::string ConfigFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative path is passed over, as the result must not depend on the working folder.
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
  // The search starts at 1 to step over the leading slash: "/a/b" gives "/a", then "/a/b" when no
  // further slash is found.
  for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    std::string prefix = folder.substr(0, end);
    if (!IsFolder(prefix) && mkdir(prefix.c_str(), kFolderMode) != 0) return false;
    if (end == std::string::npos) return true;
  }
}

bool WriteFileAtomically(const std::string& path, const std::string& text) {
  return MakeFolders(ParentFolder(path)) && files::ReplaceFile(path, text);
}

void SayLeftOut(const std::string& path, const FileReading& reading) {
  if (reading.leftOutLines == 0) return;
  const std::string lines = reading.leftOutLines == 1
                                ? "line " + std::to_string(reading.firstLeftOut)
                                : "lines " + std::to_string(reading.firstLeftOut) + " and " +
                                      std::to_string(reading.leftOutLines - 1) + " more";
  SayOnce("left out " + path, path + ": " + lines +
                                  " left out (not understood, or a value larger than " +
                                  std::to_string(kLargestValueBytes) + " bytes)");
}

// A file none of whose lines is understood (another format, another
// encoding) would be lost to the next write: it goes aside, where its owner
// finds it, and the registry starts empty. Where the name aside is taken
// already, it stays and is not written over.
bool SetAside(const std::string& path) {
  const std::string aside = path + ".bad";
  if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
    Say(path + ": no line of it is understood; it is moved to " + aside +
        ", and Wenlox starts with its default settings");
    return true;
  }
  SayOnce("unread " + path, path + ": no line of it is understood, and it cannot be moved to " +
                                aside + " (" + ReasonOf(errno) + "), so it is not written over");
  return false;
}

}  // namespace

std::string RegistryFilePath() { return ConfigFolder() + "/wenlox/registry.reg"; }

void ReloadRegistry() {
  const std::string path = RegistryFilePath();
  WarnWhenOthersCanChange(ParentFolder(path));
  files::FileContent file = files::ReadRegularFile(path, kMaxFileBytes);
  fileUnread =
      file.status == files::FileContent::TooLarge || file.status == files::FileContent::Unreadable;
  if (file.status == files::FileContent::Missing) {
    current = Content{};
    currentForm = FileForm::Regedit4;
  }
  if (file.status != files::FileContent::Read) return;
  FileReading reading;
  Content content = ParseRegistryFile(file.bytes, &reading);
  if (reading.takenLines == 0 && reading.leftOutLines > 0) {
    fileUnread = !SetAside(path);
    current = Content{};
    currentForm = FileForm::Regedit4;
    return;
  }
  current = std::move(content);
  currentForm = reading.form;
  SayLeftOut(path, reading);
}

const Content& CurrentRegistry() { return current; }

bool StoreRegistry(const Content& content) {
  const std::string path = RegistryFilePath();
  if (fileUnread) {
    SayOnce("unread " + path, path +
                                  " could not be read, so it is not written over: the registry "
                                  "keeps no changes");
    return false;
  }
  if (!WriteFileAtomically(path, SerialiseRegistryFile(content, currentForm))) return false;
  current = content;
  return true;
}

void ForgetRegistry() {
  current = Content{};
  currentForm = FileForm::Regedit4;
  fileUnread = false;
}

}  // namespace host::registry
