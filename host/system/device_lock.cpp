// The lock file holds the id of the process that holds the lock, so that
// another copy can say which process it is.
#include "host/system/device_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "host/system/device_paths.h"
#include "host/system/diagnostics.h"
#include "host/system/folder_trust.h"
#include "host/system/processes.h"
#include "host/system/text_fields.h"

namespace host {

namespace {

struct LockState {
  int descriptor = -1;
  bool heldElsewhere = false;
  pid_t holder = 0;
};

LockState lock;

bool SayUnusable(const std::string& what, int error) {
  Say(what + ": " + ReasonOf(error) +
      "; Wenlox does not start: without the lock on its files, a second copy could write them "
      "too");
  return false;
}

// The process id on the file's one line; 0 when there is none.
pid_t HolderIn(int descriptor) {
  char text[24];
  const ssize_t length = pread(descriptor, text, sizeof text, 0);
  if (length <= 0) return 0;
  const std::string_view content(text, static_cast<std::size_t>(length));
  return ParseDecimal(content.substr(0, content.find('\n')), 1, kLargestProcessId).value_or(0);
}

// Something that is neither a regular file nor a folder: a link, a FIFO.
bool IsPlanted(const std::string& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}

// Those that claim the device take turns under a lock on the data folder:
// each removes what was planted, takes the lock and writes its id before the
// next one looks, so that a copy kept out always reads who holds the lock
// and never removes the lock file that another copy has just made.
class FolderTurn {
 public:
  FolderTurn() : folder_(open(DataFolder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (folder_ >= 0 && flock(folder_, LOCK_EX) != 0) {
      const int error = errno;
      close(folder_);
      folder_ = -1;
      errno = error;
    }
  }
  ~FolderTurn() {
    const int error = errno;
    if (folder_ >= 0) close(folder_);
    errno = error;
  }
  FolderTurn(const FolderTurn&) = delete;
  FolderTurn& operator=(const FolderTurn&) = delete;

  bool Taken() const { return folder_ >= 0; }

 private:
  int folder_;
};

// A regular file of the lock, made if missing, with what was planted in its
// place removed as the host's other files replace what is in theirs; -1
// with errno otherwise.
int OpenLockFile(const std::string& path) {
  if (IsPlanted(path) && unlink(path.c_str()) != 0) return -1;
  const int descriptor =
      open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (descriptor < 0) return -1;
  struct stat status {};
  if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) return descriptor;
  close(descriptor);
  errno = kNotARegularFile;
  return -1;
}

// Only other copies' messages read it: a failure to write it shows in the
// device's own writes, which then fail too. The id is written over the last
// holder's, and the file cut only where that was longer: emptying it first
// costs the file system a truncation, the slowest call of a start, whereas
// ids are mostly of one length.
void NoteHolder(int descriptor) {
  const std::string self = std::to_string(getpid()) + "\n";
  const off_t length = static_cast<off_t>(self.size());
  if (pwrite(descriptor, self.data(), self.size(), 0) != length) return;
  struct stat status {};
  if (fstat(descriptor, &status) == 0 && status.st_size > length) {
    static_cast<void>(ftruncate(descriptor, length));
  }
}

void SayHeldElsewhere(const std::string& path) {
  const std::string holder =
      lock.holder > 0 ? "process " + std::to_string(lock.holder) : "another process";
  SayOnce("device", "another copy of Wenlox runs on this device (" + holder + " holds " + path +
                        "); this one does not start");
}

// The folders of the device's files, which others must not be able to change.
void WarnOfSharedFolders(const std::string& root) {
  WarnWhenOthersCanChange(DataFolder());
  WarnWhenOthersCanChange(root);
  WarnWhenOthersCanChange(root + "/Windows");
}

}  // namespace

std::string DeviceLockPath() {
  const std::string root = DeviceRoot();
  return root.empty() ? "" : root + ".lock";
}

bool ClaimDevice() {
  ReleaseDevice();
  const std::string root = DeviceRoot();
  if (root.empty()) return SayUnusable("no home folder for the device's files", ENOENT);
  if (!MakeParentDirectories(root + "/")) return SayUnusable("cannot make " + root, errno);
  WarnOfSharedFolders(root);
  const std::string path = DeviceLockPath();
  const FolderTurn turn;
  if (!turn.Taken()) return SayUnusable("cannot lock " + DataFolder(), errno);
  const int descriptor = OpenLockFile(path);
  if (descriptor < 0) return SayUnusable("cannot lock " + path, errno);
  if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    lock.heldElsewhere = error == EWOULDBLOCK;
    lock.holder = lock.heldElsewhere ? HolderIn(descriptor) : 0;
    close(descriptor);
    if (!lock.heldElsewhere) return SayUnusable("cannot lock " + path, error);
    SayHeldElsewhere(path);
    return true;
  }
  lock.descriptor = descriptor;
  NoteHolder(descriptor);
  return true;
}

bool DeviceHeldElsewhere() { return lock.heldElsewhere; }

pid_t DeviceHolder() { return lock.holder; }

void ReleaseDevice() {
  if (lock.descriptor >= 0) close(lock.descriptor);
  lock = LockState{};
}

}  // namespace host
