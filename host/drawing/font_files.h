// Which installed file holds a family's face: fontconfig's answer,
// remembered in $XDG_CACHE_HOME/wenlox/fonts, so that a later start opens
// the files directly and never loads fontconfig's configuration (most of a
// start's work without it).
//
// A remembered answer holds while the file that fontconfig answered with
// keeps its size and its modification time; when that file is gone or has
// changed, fontconfig is asked again, by a child process of its own, so
// that neither fontconfig's configuration nor its libraries ever take this
// process's memory.
#pragma once

#include <string>

namespace host {

struct FaceFile {
  std::string path;
  int index = 0;
  bool bold = false;  // the file itself is a bold face
};

// The best installed file of `family` in the weight asked for, outline
// formats with Cyrillic first; false when only another family is installed.
bool FindFaceFile(const std::string& family, bool bold, FaceFile* file);

// Writes down the answers learnt since the last call; answers whether
// fontconfig was asked since then.
bool ReleaseFontSearch();

}  // namespace host
