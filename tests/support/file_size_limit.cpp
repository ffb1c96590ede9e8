/*
 * Saves the signal handler and the limit, then restores both, so nested objects must end in
 * reverse order.
 */
#include "tests/support/file_size_limit.h"

namespace harness {

FileSizeLimit::FileSizeLimit(rlim_t largestFileBytes) {
  savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  getrlimit(RLIMIT_FSIZE, &saved_);
  rlimit limited = saved_;
  // Only the soft limit drops, which lets the destructor raise it again.
  limited.rlim_cur = largestFileBytes;
  setrlimit(RLIMIT_FSIZE, &limited);
}

FileSizeLimit::~FileSizeLimit() {
  setrlimit(RLIMIT_FSIZE, &saved_);
  std::signal(SIGXFSZ, savedHandler_);
}

}  // namespace harness
