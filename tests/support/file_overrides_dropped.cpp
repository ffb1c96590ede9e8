/*
 * Reads the calling thread's capabilities, clears two bits of the effective set and writes the
 * saved sets back on destruction, which must happen on the same thread.
 */
#include "tests/support/file_overrides_dropped.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace harness {

FileOverridesDropped::FileOverridesDropped() {
  if (syscall(SYS_capget, &header_, saved_) != 0) return;
  __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
  // The permitted set keeps both bits, without which the destructor could not raise them again.
  reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
  dropped_ = syscall(SYS_capset, &header_, reduced) == 0;
}

FileOverridesDropped::~FileOverridesDropped() {
  if (dropped_) syscall(SYS_capset, &header_, saved_);
}

}  // namespace harness
