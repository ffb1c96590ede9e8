/*
 * Collects string entries by id and encodes them in the fixed blocks of sixteen in which string
 * resources are stored. Id 100 falls in block 100 / 16 + 1 = 7, which covers ids 96 to 111. Blocks
 * without a string are not produced.
 */
#include "tools/rc/script_error.h"
#include "tools/rc/statements.h"

namespace rc {

namespace {

// Strings are kept by the device in blocks of sixteen.
constexpr std::uint16_t kStringsPerBlock = 16;

}  // namespace

void ReadStringTable(TokenCursor& cursor, StringTable& strings) {
  cursor.Expect(TokenKind::Open, "BEGIN after STRINGTABLE");
  while (!cursor.Accept(TokenKind::Close)) {
    int line = cursor.Peek().line;
    auto id = static_cast<std::uint16_t>(cursor.ExpectNumber("a string id", 0xFFFF));
    cursor.Accept(TokenKind::Comma);
    std::u16string text = cursor.ExpectString("the string's text");
    // The table is shared by all STRINGTABLE statements, so a repeated id is caught across them
    // too.
    if (!strings.emplace(id, text).second) {
      throw ScriptError(line, "string " + std::to_string(id) + " is defined twice");
    }
  }
}

std::map<std::uint16_t, Bytes> EncodeStringBlocks(const StringTable& strings) {
  std::map<std::uint16_t, StringTable> byBlock;
  for (const auto& [id, text] : strings) {
    byBlock[static_cast<std::uint16_t>(id / kStringsPerBlock + 1)][id] = text;
  }
  std::map<std::uint16_t, Bytes> blocks;
  for (const auto& [block, members] : byBlock) {
    Bytes& bytes = blocks[block];
    auto first = static_cast<std::uint32_t>((block - 1) * kStringsPerBlock);
    // The counter is 32 bits wide because the last block ends at 65536, which a 16-bit id could
    // never reach. A missing id still writes a zero length, which keeps later strings in their
    // places.
    for (std::uint32_t id = first; id < first + kStringsPerBlock; ++id) {
      auto found = members.find(static_cast<std::uint16_t>(id));
      const std::u16string text = found == members.end() ? std::u16string() : found->second;
      AppendWord(bytes, static_cast<std::uint16_t>(text.size()));
      for (char16_t unit : text) AppendWord(bytes, unit);
    }
  }
  return blocks;
}

}  // namespace rc
