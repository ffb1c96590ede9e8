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

void SayUnusable(const std::string& what, int error) {
  SayOnce("device", what + ": " + ReasonOf(error) +
                        "; Wenlox runs without its log, counter file and screenshots");
}

// The process id on the file's one line; 0 when there is none.
pid_t HolderIn(int descriptor) {
  char text[24];
  const ssize_t length = pread(descriptor, text, sizeof text, 0);
  if (length <= 0) return 0;
  const std::string_view content(text, static_cast<std::size_t>(length));
  return ParseDecimal(content.substr(0, content.find('\n')), 1, kLargestProcessId).value_or(0);
}

// A regular file of the lock, made if missing; -1 with errno otherwise.
int OpenLockFile(const std::string& path) {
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
// device's own writes, which then fail too.
void NoteHolder(int descriptor) {
  const std::string self = std::to_string(getpid()) + "\n";
  if (ftruncate(descriptor, 0) == 0) {
    const ssize_t written = pwrite(descriptor, self.data(), self.size(), 0);
    static_cast<void>(written);
  }
}

void SayHeldElsewhere(const std::string& path) {
  const std::string holder =
      lock.holder > 0 ? "process " + std::to_string(lock.holder) : "another process";
  SayOnce("device", "another copy of Wenlox runs on this device (" + holder + " holds " + path +
                        "); this one does not start");
}

}  // namespace

std::string DeviceLockPath() {
  const std::string root = DeviceRoot();
  return root.empty() ? "" : root + ".lock";
}

void ClaimDevice() {
  ReleaseDevice();
  const std::string root = DeviceRoot();
  if (root.empty()) {
    SayUnusable("no home folder for the device's files", ENOENT);
    return;
  }
  if (!MakeParentDirectories(root + "/")) {
    SayUnusable("cannot make " + root, errno);
    return;
  }
  const std::string path = DeviceLockPath();
  const int descriptor = OpenLockFile(path);
  if (descriptor < 0) {
    SayUnusable("cannot make " + path, errno);
    return;
  }
  if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    lock.heldElsewhere = error == EWOULDBLOCK;
    lock.holder = lock.heldElsewhere ? HolderIn(descriptor) : 0;
    close(descriptor);
    if (lock.heldElsewhere) SayHeldElsewhere(path);
    if (!lock.heldElsewhere) SayUnusable("cannot lock " + path, error);
    return;
  }
  lock.descriptor = descriptor;
  NoteHolder(descriptor);
}

bool DeviceHeldElsewhere() { return lock.heldElsewhere; }

pid_t DeviceHolder() { return lock.holder; }

void ReleaseDevice() {
  if (lock.descriptor >= 0) close(lock.descriptor);
  lock = LockState{};
}

}  // namespace host
