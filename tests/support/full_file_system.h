// A full file system on a folder while it lives: a tmpfs of one page in a
// mount namespace of this process alone, its page taken by a filler (or by
// what is there to keep). Files open there, and their bytes are refused with
// ENOSPC when they are written. Mounting needs root; without it, mounted()
// is false and nothing changed.
#pragma once

#include <string>

namespace harness {

class FullFileSystem {
 public:
  // `kept`, when given, is written to "info.tm" in the folder and takes the
  // page; else a filler does.
  explicit FullFileSystem(const std::string& folder, const std::string& kept = "");
  ~FullFileSystem();
  FullFileSystem(const FullFileSystem&) = delete;
  FullFileSystem& operator=(const FullFileSystem&) = delete;

  bool mounted() const { return mounted_; }
  // Makes room: the filler goes.
  void Free() const;

 private:
  std::string folder_;
  bool mounted_ = false;
};

}  // namespace harness
