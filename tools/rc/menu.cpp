/*
 * Compiles the block of a MENU statement in two passes. ReadMenuLevel and ReadEntry call each
 * other to build a tree of entries, one level for each BEGIN and END pair, and EncodeLevel then
 * writes the tree depth first. The tree is needed because an entry's flags say whether it is the
 * last of its level, which is known only once the level has been read.
 */
#include "host/resources/resource_module.h"
#include "tools/rc/script_error.h"
#include "tools/rc/statements.h"

namespace rc {

namespace {

// A separator is an entry left at its defaults: no popup, command 0 and empty text.
struct MenuEntry {
  bool popup = false;
  std::uint16_t command = 0;
  std::u16string text;
  std::vector<MenuEntry> children;
};

std::vector<MenuEntry> ReadMenuLevel(TokenCursor& cursor);

MenuEntry ReadEntry(TokenCursor& cursor) {
  MenuEntry entry;
  int line = cursor.Peek().line;
  if (cursor.AcceptKeyword("POPUP")) {
    entry.popup = true;
    entry.text = cursor.ExpectString("the popup's text");
    entry.children = ReadMenuLevel(cursor);
    // An empty level would have no entry to carry the last-entry flag, so nothing would mark its
    // end.
    if (entry.children.empty()) throw ScriptError(line, "a popup needs at least one item");
    return entry;
  }
  if (!cursor.AcceptKeyword("MENUITEM")) cursor.Fail("expected POPUP, MENUITEM or END");
  if (cursor.AcceptKeyword("SEPARATOR")) return entry;
  entry.text = cursor.ExpectString("the item's text");
  cursor.ExpectComma();
  entry.command = static_cast<std::uint16_t>(cursor.ExpectNumber("a command", 0xFFFF));
  if (cursor.Peek().kind == TokenKind::Comma) cursor.Fail("menu item options are not supported");
  return entry;
}

std::vector<MenuEntry> ReadMenuLevel(TokenCursor& cursor) {
  cursor.Expect(TokenKind::Open, "BEGIN");
  std::vector<MenuEntry> entries;
  while (!cursor.Accept(TokenKind::Close)) entries.push_back(ReadEntry(cursor));
  return entries;
}

void EncodeLevel(const std::vector<MenuEntry>& entries, Bytes& bytes) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const MenuEntry& entry = entries[i];
    std::uint16_t flags = entry.popup ? host::kPopupItemFlag : 0;
    if (i + 1 == entries.size()) flags |= host::kLastEntryFlag;
    AppendWord(bytes, flags);
    // A popup has no command word; its children follow directly after its text.
    if (!entry.popup) AppendWord(bytes, entry.command);
    AppendText(bytes, entry.text);
    if (entry.popup) EncodeLevel(entry.children, bytes);
  }
}

}  // namespace

Bytes ReadMenu(TokenCursor& cursor) {
  int line = cursor.Peek().line;
  std::vector<MenuEntry> entries = ReadMenuLevel(cursor);
  if (entries.empty()) throw ScriptError(line, "a menu needs at least one item");
  Bytes bytes;
  AppendWord(bytes, 0);  // version
  AppendWord(bytes, 0);  // header size
  EncodeLevel(entries, bytes);
  return bytes;
}

}  // namespace rc
