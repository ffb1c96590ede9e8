/*
 * Turns the block of an ACCELERATORS statement into a table of eight-byte entries: flags, key,
 * command and a zero word. ReadAccelerators goes through the block entry by entry and takes the
 * key from ReadKey and the flags from ReadOptions. They all advance the same cursor, so their
 * calls must follow the order of the script's text.
 */
#include <cctype>

#include "host/resources/resource_module.h"
#include "platform/resources.h"
#include "tools/rc/script_error.h"
#include "tools/rc/statements.h"

namespace rc {

namespace {

struct AcceleratorOption {
  const char* name;
  std::uint16_t flag;
};

constexpr AcceleratorOption kOptions[] = {
    {"VIRTKEY", FVIRTKEY}, {"NOINVERT", FNOINVERT}, {"SHIFT", FSHIFT},
    {"CONTROL", FCONTROL}, {"ALT", FALT},
};

std::uint16_t ReadKey(TokenCursor& cursor) {
  if (cursor.Peek().kind == TokenKind::Number) {
    return static_cast<std::uint16_t>(cursor.ExpectNumber("a key code", 0xFF));
  }
  int line = cursor.Peek().line;
  std::u16string key = cursor.ExpectString("a key");
  // The size is tested first, so an empty string is refused before its first unit is looked at.
  if (key.size() != 1 || key[0] > 0x7F) {
    throw ScriptError(line, "an accelerator key is one ASCII character");
  }
  // A virtual key of a letter is its upper-case code.
  return static_cast<std::uint16_t>(std::toupper(key[0]));
}

std::uint16_t ReadOptions(TokenCursor& cursor) {
  std::uint16_t flags = 0;
  // Each option brings its own leading comma, so an entry without options yields 0. Repeating an
  // option changes nothing.
  while (cursor.Accept(TokenKind::Comma)) {
    int line = cursor.Peek().line;
    std::string name = cursor.ExpectIdentifier("an accelerator option");
    bool known = false;
    for (const AcceleratorOption& option : kOptions) {
      if (name == option.name) {
        flags |= option.flag;
        known = true;
      }
    }
    if (!known) throw ScriptError(line, "unknown accelerator option '" + name + "'");
  }
  return flags;
}

}  // namespace

Bytes ReadAccelerators(TokenCursor& cursor) {
  cursor.Expect(TokenKind::Open, "BEGIN after ACCELERATORS");
  Bytes bytes;
  while (!cursor.Accept(TokenKind::Close)) {
    int line = cursor.Peek().line;
    std::uint16_t key = ReadKey(cursor);
    cursor.ExpectComma();
    auto command = static_cast<std::uint16_t>(cursor.ExpectNumber("a command", 0xFFFF));
    std::uint16_t flags = ReadOptions(cursor);
    if (!(flags & FVIRTKEY)) throw ScriptError(line, "only VIRTKEY accelerators are supported");
    AppendWord(bytes, flags);
    AppendWord(bytes, key);
    AppendWord(bytes, command);
    AppendWord(bytes, 0);
  }
  // The flags are the first word of an entry, so their low byte lies eight bytes before the end.
  // An empty block has no entry to mark and gives no bytes.
  if (!bytes.empty()) bytes[bytes.size() - 8] |= host::kLastEntryFlag;
  return bytes;
}

}  // namespace rc
