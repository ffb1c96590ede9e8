/*
 * Turns the text of a resource script into a list of typed, named binary resources. CompileScript
 * runs one Compiler over the tokens, which reads statement after statement from a shared cursor;
 * each reader leaves the cursor just past what it read. Strings gather in a table until the script
 * ends, while the other resources pass through Add. The first ScriptError stops the run and
 * becomes the result's error text.
 */
#include "tools/rc/script_compiler.h"

#include <cctype>
#include <filesystem>

#include "host/resources/resource_module.h"
#include "tools/rc/script_error.h"
#include "tools/rc/statements.h"

namespace rc {

namespace {

// Names that differ only in the case of ASCII letters become the same key. The cast to unsigned
// char is needed because toupper is undefined for other negative values than EOF.
std::u16string UpperCaseName(const std::string& name) {
  std::u16string text;
  for (char c : name) text += static_cast<char16_t>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

ResourceKey NumberKey(std::uint16_t number) { return ResourceKey{number, {}}; }

class Compiler {
 public:
  Compiler(const std::string& text, const std::string& scriptPath, const FileReader& readFile)
      : cursor_(TokenizeScript(text)), scriptPath_(scriptPath), readFile_(readFile) {}

  std::vector<CompiledResource> Run() {
    while (!cursor_.AtEnd()) ReadStatement();
    std::vector<CompiledResource> resources;
    // Several STRINGTABLE statements can feed one block, so blocks are encoded only once the whole
    // script is read. They lead the result, in ascending block number.
    for (auto& [block, bytes] : EncodeStringBlocks(strings_)) {
      resources.push_back({NumberKey(host::kResourceTypeString), NumberKey(block), bytes});
    }
    for (CompiledResource& resource : resources_) resources.push_back(std::move(resource));
    return resources;
  }

 private:
  void ReadStatement() {
    if (cursor_.AcceptKeyword("STRINGTABLE")) return ReadStringTable(cursor_, strings_);
    int line = cursor_.Peek().line;
    ResourceKey name = ReadName();
    if (cursor_.Peek().kind != TokenKind::Identifier) cursor_.Fail("expected a resource type");
    std::string type = cursor_.Next().text;
    if (type == "ACCELERATORS") {
      return Add(line, NumberKey(host::kResourceTypeAccelerator), name, ReadAccelerators(cursor_));
    }
    if (type == "MENU")
      return Add(line, NumberKey(host::kResourceTypeMenu), name, ReadMenu(cursor_));
    if (type == "DIALOG" || type == "DIALOGEX") {
      return Add(line, NumberKey(host::kResourceTypeDialog), name, ReadDialog(cursor_));
    }
    if (type == "ICON") return ReadIcon(line, name);
    // A type not handled above counts as user-defined only when a data block follows it directly.
    if (cursor_.Peek().kind != TokenKind::Open) {
      throw ScriptError(line, "unsupported resource type '" + type + "'");
    }
    Add(line, ResourceKey{0, UpperCaseName(type)}, name, ReadUserData(cursor_));
  }

  ResourceKey ReadName() {
    const Token& token = cursor_.Peek();
    if (token.kind == TokenKind::Number) {
      return NumberKey(static_cast<std::uint16_t>(cursor_.ExpectNumber("a resource id", 0xFFFF)));
    }
    if (token.kind == TokenKind::Identifier)
      return ResourceKey{0, UpperCaseName(cursor_.Next().text)};
    cursor_.Fail("expected a resource statement");
  }

  void ReadIcon(int line, const ResourceKey& name) {
    std::string fileName;
    for (char16_t unit : cursor_.ExpectString("the icon's file name")) {
      fileName += static_cast<char>(unit);
    }
    std::string path = (std::filesystem::path(scriptPath_).parent_path() / fileName).string();
    std::string file;
    if (!readFile_(path, &file)) throw ScriptError(line, "cannot read the icon file " + path);
    // The group directory names the images by number, so the loop below must hand out the same
    // numbers in the same order. If the first icon has two images they take 1 and 2, and the next
    // icon starts at 3.
    IconResources icon = ConvertIconFile(file, nextIconImage_, line);
    for (Bytes& image : icon.images) {
      Add(line, NumberKey(host::kResourceTypeIcon), NumberKey(nextIconImage_++), std::move(image));
    }
    Add(line, NumberKey(host::kResourceTypeGroupIcon), name, std::move(icon.group));
  }

  void Add(int line, const ResourceKey& type, const ResourceKey& name, Bytes data) {
    for (const CompiledResource& existing : resources_) {
      if (existing.type == type && existing.name == name) {
        throw ScriptError(line, "a resource of this type and name is defined twice");
      }
    }
    resources_.push_back({type, name, std::move(data)});
  }

  TokenCursor cursor_;
  std::string scriptPath_;
  const FileReader& readFile_;
  StringTable strings_;
  std::vector<CompiledResource> resources_;
  std::uint16_t nextIconImage_ = 1;
};

}  // namespace

// In BEGIN 1, 2L END the 1 becomes a word and the 2 a dword; 70000 without L is refused rather
// than cut. An empty block gives no bytes, and a comma before END is accepted.
Bytes ReadUserData(TokenCursor& cursor) {
  cursor.Expect(TokenKind::Open, "BEGIN");
  Bytes bytes;
  while (!cursor.Accept(TokenKind::Close)) {
    const Token& token = cursor.Expect(TokenKind::Number, "a number");
    if (token.isLong) {
      AppendDword(bytes, token.number);
    } else if (token.number <= 0xFFFF) {
      AppendWord(bytes, static_cast<std::uint16_t>(token.number));
    } else {
      throw ScriptError(token.line, "a 16-bit value is out of range (write L for 32 bits)");
    }
    if (cursor.Peek().kind != TokenKind::Close) cursor.ExpectComma();
  }
  return bytes;
}

CompileResult CompileScript(const std::string& text, const std::string& scriptPath,
                            const FileReader& readFile) {
  CompileResult result;
  try {
    // A throw skips both assignments, so a failed compile leaves the resources empty and ok false.
    // Exceptions other than ScriptError reach the caller.
    result.resources = Compiler(text, scriptPath, readFile).Run();
    result.ok = true;
  } catch (const ScriptError& error) {
    result.error = scriptPath + ":" + std::to_string(error.line) + ": " + error.what();
  }
  return result;
}

}  // namespace rc
