// A full disk for the test process: while it lives, no file of the process
// can grow beyond a few bytes (root is held to it too), and a write that
// would grow one fails with EFBIG instead of ending the process.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace harness {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t largestFileBytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*savedHandler_)(int) = SIG_DFL;
};

}  // namespace harness
