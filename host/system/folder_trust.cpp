/*
 * Judges a folder by its owner and mode bits alone; the first reason found becomes the warning's
 * text.
 */
#include "host/system/folder_trust.h"

#include <unistd.h>

#include "host/system/diagnostics.h"

namespace host {

std::string DistrustOf(const struct stat& status) {
  if (status.st_uid != getuid()) return "it belongs to another user";
  // Mode 0775 leaves 0020 here and is distrusted; 0755 leaves 0.
  if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0) return "others than its owner can write in it";
  return "";
}

void WarnWhenOthersCanChange(const std::string& folder) {
  struct stat status {};
  // Follows links, so a link's target is judged; any failure stays silent.
  if (stat(folder.c_str(), &status) != 0) return;
  const std::string distrust = DistrustOf(status);
  if (distrust.empty()) return;
  SayOnce("distrust " + folder,
          folder + ": others can change the files that Wenlox keeps there (" + distrust + ")");
}

}  // namespace host
