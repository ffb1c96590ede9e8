#include <cstdio>

#include "host/registry/file_format.h"
#include "host/system/utf8.h"
#include "platform/registry.h"

namespace host::registry {

namespace {

constexpr std::size_t kLineWidth = 80;
constexpr std::string_view kContinuationIndent = "  ";

// The little-endian UTF-16 units of the data, an odd last byte left out.
std::u16string Utf16Units(const std::vector<BYTE>& data) {
  std::u16string units;
  for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
    units += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
  }
  return units;
}

// A text that a quoted line gives back exactly: whole units, one
// terminating zero at the end, and no control characters.
bool IsWritableAsText(const std::vector<BYTE>& data) {
  if (data.size() < 2 || data.size() % 2 != 0) return false;
  std::u16string units = Utf16Units(data);
  if (units.back() != u'\0') return false;
  units.pop_back();
  return IsStorableName(units);
}

std::string Quoted(std::u16string_view text) {
  std::string out = "\"";
  for (char c : ToUtf8(text)) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string TextOfData(const std::vector<BYTE>& data) {
  std::u16string units = Utf16Units(data);
  units.pop_back();
  return Quoted(units);
}

// "prefix" followed by the bytes, wrapped before the line would pass the
// width, each continued line ending in a backslash.
std::string WrappedHexList(std::string line, const std::vector<BYTE>& data) {
  std::string out;
  for (std::size_t i = 0; i < data.size(); ++i) {
    char token[4];
    std::snprintf(token, sizeof token, i + 1 < data.size() ? "%02x," : "%02x", data[i]);
    std::string_view tokenText(token);
    if (line.size() + tokenText.size() + 1 > kLineWidth) {
      out += line + "\\\n";
      line = kContinuationIndent;
    }
    line += tokenText;
  }
  return out + line;
}

std::string ValueLine(const Value& value) {
  std::string line = value.name.empty() ? "@=" : Quoted(value.name) + "=";
  if (value.type == REG_SZ && IsWritableAsText(value.data)) return line + TextOfData(value.data);
  if (value.type == REG_DWORD && value.data.size() == 4) {
    char digits[16];
    DWORD number = value.data[0] | (value.data[1] << 8) | (value.data[2] << 16) |
                   (static_cast<DWORD>(value.data[3]) << 24);
    std::snprintf(digits, sizeof digits, "dword:%08x", number);
    return line + digits;
  }
  if (value.type == REG_BINARY) return WrappedHexList(line + "hex:", value.data);
  char prefix[24];
  std::snprintf(prefix, sizeof prefix, "hex(%x):", value.type);
  return WrappedHexList(line + prefix, value.data);
}

void AppendUnit(char16_t unit, std::string* bytes) {
  *bytes += static_cast<char>(unit & 0xFF);
  *bytes += static_cast<char>(unit >> 8);
}

// A version 5 file's bytes: the text in little-endian UTF-16 after its
// byte-order mark, each line end a CR LF. A line end is never part of a
// value's text, which is written in hex when it has one.
std::string Version5Bytes(std::string_view text) {
  std::string bytes = "\xFF\xFE";
  for (char16_t unit : FromUtf8(text)) {
    if (unit == u'\n') AppendUnit(u'\r', &bytes);
    AppendUnit(unit, &bytes);
  }
  return bytes;
}

}  // namespace

std::string SerialiseRegistryFile(const Content& content, FileForm form) {
  std::string text(form == FileForm::Version5 ? kVersion5Header : kRegistryHeader);
  text += "\n";
  for (const Key& key : content.keys) {
    text += "\n[" + ToUtf8(key.path) + "]\n";
    for (const Value& value : key.values) text += ValueLine(value) + "\n";
  }
  return form == FileForm::Version5 ? Version5Bytes(text) : text;
}

}  // namespace host::registry
