// The registry file's text: REGEDIT4, UTF-8.
//
//   REGEDIT4
//
//   [HKEY_CURRENT_USER\SOFTWARE\wenlox]
//   "xtask"=dword:000000e8
//   "connection"=hex:47,00,50,00,52,00,53,00,00,00,...,\   (a long list
//     00,00                                                (goes on here)
//   "name"="text with \\ and \" escaped"
//   @=hex(7):61,00,00,00
//
// REG_SZ is written as quoted text, REG_DWORD as dword:, REG_BINARY as hex:
// and everything else, or a text that a quoted line cannot carry, as
// hex(type):. Long hex lists go on over lines that end in a backslash.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "host/registry/content.h"

namespace host::registry {

// The first line of the file.
inline constexpr std::string_view kRegistryHeader = "REGEDIT4";

// The largest value the registry keeps, in bytes: far above the largest the
// program reads (the 60 bytes of its target), far below a file's largest.
inline constexpr std::size_t kLargestValueBytes = 4096;

// What a read of the text left out: the first line that was not taken and
// how many were not.
struct LeftOut {
  int firstLine = 0;  // 1 for the first line; 0 when nothing was left out
  int lines = 0;
};

// Reads as much of the text as makes sense: lines that are not understood,
// values that are malformed or larger than the largest, keys under other
// roots and deletions ("[-...]", "=-") are skipped, and counted in
// `leftOut` (blank lines, the REGEDIT4 header and ";" comments are not). A
// key or value that appears twice is merged, the later value winning. Time
// and memory grow with the text's length only.
Content ParseRegistryFile(std::string_view text, LeftOut* leftOut = nullptr);

std::string SerialiseRegistryFile(const Content& content);

}  // namespace host::registry
