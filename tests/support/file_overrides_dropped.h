// Root passes permission checks by its file-override capabilities; dropping
// them from the effective set of this thread for a while lets a read-only
// folder refuse it too. For any other user it changes nothing.
#pragma once

#include <linux/capability.h>

namespace harness {

class FileOverridesDropped {
 public:
  FileOverridesDropped();
  ~FileOverridesDropped();
  FileOverridesDropped(const FileOverridesDropped&) = delete;
  FileOverridesDropped& operator=(const FileOverridesDropped&) = delete;

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2]{};
  bool dropped_ = false;
};

}  // namespace harness
