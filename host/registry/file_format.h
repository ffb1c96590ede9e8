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

#include <string>
#include <string_view>

#include "host/registry/content.h"

namespace host::registry {

// Reads as much of the text as makes sense: lines that are not understood,
// values that are malformed, keys under other roots and deletions ("[-...]",
// "=-") are skipped. A key or value that appears twice is merged, the later
// value winning. Time and memory grow with the text's length only.
Content ParseRegistryFile(std::string_view text);

std::string SerialiseRegistryFile(const Content& content);

}  // namespace host::registry
