// The statements of a resource script, each read from the cursor just after
// its keyword and encoded in the device's layout. Faults throw ScriptError.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/rc/byte_writer.h"
#include "tools/rc/script_tokens.h"

namespace rc {

using StringTable = std::map<std::uint16_t, std::u16string>;

// Adds the entries of one STRINGTABLE block to `strings`.
void ReadStringTable(TokenCursor& cursor, StringTable& strings);
// The RT_STRING blocks of all strings, by block number.
std::map<std::uint16_t, Bytes> EncodeStringBlocks(const StringTable& strings);

Bytes ReadAccelerators(TokenCursor& cursor);
Bytes ReadMenu(TokenCursor& cursor);
Bytes ReadDialog(TokenCursor& cursor);
// The numbers of a user-defined resource's block: 16-bit, or 32-bit with L.
Bytes ReadUserData(TokenCursor& cursor);

// The images of an .ico file as RT_ICON resources numbered from
// `firstImageId`, and the RT_GROUP_ICON directory that names them.
struct IconResources {
  std::vector<Bytes> images;
  Bytes group;
};
// Throws ScriptError at `line` when the file is not an icon.
IconResources ConvertIconFile(const std::string& file, std::uint16_t firstImageId, int line);

}  // namespace rc
