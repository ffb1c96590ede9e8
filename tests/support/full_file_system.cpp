/*
 * Mounts a tiny tmpfs over the folder and uses up its space, so that later writes there find no
 * room; destruction takes the mount away.
 */
#include "tests/support/full_file_system.h"

#include <sched.h>
#include <sys/mount.h>

#include <cstdio>
#include <filesystem>

#include "tests/support/program_harness.h"

namespace harness {

namespace fs = std::filesystem;

FullFileSystem::FullFileSystem(const std::string& folder, const std::string& kept)
    : folder_(folder) {
  fs::create_directories(folder);
  // The order matters: the new namespace's mounts are made private before the tmpfs is added, so
  // it does not spread to the namespace left behind.
  mounted_ = unshare(CLONE_NEWNS) == 0 &&
             mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
             mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=4k,mode=0700") == 0;
  if (!mounted_) return;
  if (!kept.empty()) WriteFile(folder + "/info.tm", kept);
  const std::string filler = folder + "/filler";
  std::FILE* file = std::fopen(filler.c_str(), "w");
  for (int page = 0; file && page < 4 && std::fputs(std::string(4096, 'x').c_str(), file) >= 0;)
    ++page;
  if (file) std::fclose(file);
  if (!kept.empty()) fs::remove(filler);
}

FullFileSystem::~FullFileSystem() {
  // Detaching works even while files there are still open.
  if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
}

void FullFileSystem::Free() const { fs::remove(folder_ + "/filler"); }

}  // namespace harness
