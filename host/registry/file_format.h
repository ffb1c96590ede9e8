// The registry file's text, in one of two forms: REGEDIT4 in UTF-8 with
// line feeds, or that of current regedit exports, "Windows Registry Editor
// Version 5.00" in UTF-16 (little-endian, after its byte-order mark) with
// CR LF line ends. Apart from their first line and their encoding, both
// read and are written alike:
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

enum class FileForm { Regedit4, Version5 };

// The first line of a file of each form.
inline constexpr std::string_view kRegistryHeader = "REGEDIT4";
inline constexpr std::string_view kVersion5Header = "Windows Registry Editor Version 5.00";

// The largest value the registry keeps, in bytes: far above the largest the
// program reads (the 60 bytes of its target), far below a file's largest.
inline constexpr std::size_t kLargestValueBytes = 4096;

// What a read of a file found: its form, how many lines gave a key or a
// value, and the first line that was left out and how many were.
struct FileReading {
  FileForm form = FileForm::Regedit4;
  int takenLines = 0;
  int firstLeftOut = 0;  // 1 for the first line; 0 when nothing was left out
  int leftOutLines = 0;
};

// Reads as much of the file's bytes as makes sense: a file that begins
// with UTF-16's byte-order mark is of version 5, any other is read as
// UTF-8 (after a byte-order mark of UTF-8, if there is one). Lines that are
// not understood, values that are malformed or larger than the largest,
// keys under other roots and deletions ("[-...]", "=-") are skipped, and
// counted (blank lines, either header and ";" comments are not). A key or
// value that appears twice is merged, the later value winning. Time and
// memory grow with the file's length only.
Content ParseRegistryFile(std::string_view bytes, FileReading* reading = nullptr);

// The bytes of a file of the form.
std::string SerialiseRegistryFile(const Content& content, FileForm form = FileForm::Regedit4);

}  // namespace host::registry
