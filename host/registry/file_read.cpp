#include <algorithm>
#include <optional>
#include <unordered_map>

#include "host/registry/file_format.h"
#include "host/system/utf8.h"
#include "platform/registry.h"

namespace host::registry {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16ByteOrderMark = "\xFF\xFE";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool StartsWithFolded(std::string_view text, std::string_view lowerPrefix) {
  if (text.size() < lowerPrefix.size()) return false;
  for (std::size_t i = 0; i < lowerPrefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lowerPrefix[i]) return false;
  }
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A number of 1 to `maxDigits` hex digits and nothing else.
std::optional<DWORD> HexNumber(std::string_view digits, std::size_t maxDigits) {
  if (digits.empty() || digits.size() > maxDigits) return std::nullopt;
  DWORD number = 0;
  for (char c : digits) {
    int digit = HexDigit(c);
    if (digit < 0) return std::nullopt;
    number = (number << 4) | static_cast<DWORD>(digit);
  }
  return number;
}

// The file's lines one at a time, without their line ends, counted.
struct LineReader {
  std::string_view rest;
  int number = 0;  // of the line last taken

  bool AtEnd() const { return rest.empty(); }
  std::string_view Peek() const { return rest.substr(0, rest.find('\n')); }
  std::string_view Next() {
    std::string_view line = Peek();
    rest.remove_prefix(std::min(line.size() + 1, rest.size()));
    ++number;
    return line;
  }
};

// A quoted name or text at the start of `text`, with \\ and \" (and any
// other escaped character) taken literally; `text` moves past the closing
// quote. None when the closing quote is missing or the text is not UTF-8.
std::optional<std::u16string> QuotedText(std::string_view& text) {
  if (text.empty() || text.front() != '"') return std::nullopt;
  std::string unescaped;
  for (std::size_t i = 1; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      text.remove_prefix(i + 1);
      return FromUtf8Exactly(unescaped);
    }
    if (c == '\\' && i + 1 < text.size()) c = text[++i];
    unescaped += c;
  }
  return std::nullopt;
}

// Appends the comma-separated bytes of one line of a hex list; a trailing
// comma is allowed, as before a line's continuation.
bool AppendHexBytes(std::string_view list, std::vector<BYTE>& bytes) {
  list = Trimmed(list);
  while (!list.empty()) {
    std::size_t comma = list.find(',');
    std::string_view token = Trimmed(list.substr(0, comma));
    std::optional<DWORD> byte = HexNumber(token, 2);
    if (!byte) return false;
    bytes.push_back(static_cast<BYTE>(*byte));
    if (comma == std::string_view::npos) break;
    list = Trimmed(list.substr(comma + 1));
  }
  return true;
}

// A line that can only be the continuation of a hex list.
bool IsHexContinuation(std::string_view line) {
  line = Trimmed(line);
  if (line.empty()) return false;
  for (char c : line) {
    if (HexDigit(c) < 0 && c != ',' && c != '\\' && !IsBlank(c)) return false;
  }
  return true;
}

// The bytes of a hex list that begins with `first` and goes on over the
// following lines while a line ends in a backslash. A backslash that no
// continuation follows leaves the value incomplete: none.
std::optional<std::vector<BYTE>> HexList(std::string_view first, LineReader& lines) {
  std::vector<BYTE> bytes;
  std::string_view part = Trimmed(first);
  while (true) {
    bool continues = !part.empty() && part.back() == '\\';
    if (continues) part.remove_suffix(1);
    if (!AppendHexBytes(part, bytes)) return std::nullopt;
    if (!continues) return bytes;
    if (lines.AtEnd() || !IsHexContinuation(lines.Peek())) return std::nullopt;
    part = Trimmed(lines.Next());
  }
}

// The type and bytes of the text after "name"=.
std::optional<Value> ValueData(std::string_view valueText, LineReader& lines) {
  if (!valueText.empty() && valueText.front() == '"') {
    std::optional<std::u16string> text = QuotedText(valueText);
    if (!text || !Trimmed(valueText).empty()) return std::nullopt;
    Value value{{}, REG_SZ, {}};
    for (char16_t unit : *text + u'\0') {
      value.data.push_back(static_cast<BYTE>(unit & 0xFF));
      value.data.push_back(static_cast<BYTE>(unit >> 8));
    }
    return value;
  }
  if (StartsWithFolded(valueText, "dword:")) {
    std::optional<DWORD> number = HexNumber(Trimmed(valueText.substr(6)), 8);
    if (!number) return std::nullopt;
    Value value{{}, REG_DWORD, {}};
    for (int shift = 0; shift < 32; shift += 8) {
      value.data.push_back(static_cast<BYTE>(*number >> shift));
    }
    return value;
  }
  DWORD type = REG_BINARY;
  if (StartsWithFolded(valueText, "hex(")) {
    std::size_t close = valueText.find("):");
    if (close == std::string_view::npos) return std::nullopt;
    std::optional<DWORD> number = HexNumber(valueText.substr(4, close - 4), 8);
    if (!number) return std::nullopt;
    type = *number;
    valueText.remove_prefix(close + 2);
  } else if (StartsWithFolded(valueText, "hex:")) {
    valueText.remove_prefix(4);
  } else {
    return std::nullopt;
  }
  std::optional<std::vector<BYTE>> bytes = HexList(valueText, lines);
  if (!bytes) return std::nullopt;
  return Value{{}, type, std::move(*bytes)};
}

// Builds the content, merging keys and values that appear twice through
// indexes of their folded names, so that a long file is read in linear time.
struct ContentBuilder {
  Content content;
  std::unordered_map<std::u16string, std::size_t> keyIndex;
  std::vector<std::unordered_map<std::u16string, std::size_t>> valueIndex;
  std::optional<std::size_t> currentKey;

  // False when the section is not kept.
  bool EnterSection(std::string_view header) {
    currentKey.reset();
    std::size_t close = header.rfind(']');
    if (close == std::string_view::npos) return false;
    std::optional<std::u16string> name = FromUtf8Exactly(header.substr(1, close - 1));
    if (!name) return false;
    std::optional<std::u16string> rooted = RootedPath(*name);
    if (!rooted) return false;
    auto [entry, added] = keyIndex.try_emplace(FoldedName(*rooted), content.keys.size());
    if (added) {
      content.keys.push_back(Key{*rooted, {}});
      valueIndex.emplace_back();
    }
    currentKey = entry->second;
    return true;
  }

  // False when the value is not kept: outside a kept section, an unstorable
  // name, or more bytes than the largest.
  bool AddValue(Value value) {
    if (!currentKey || !IsStorableName(value.name)) return false;
    if (value.data.size() > kLargestValueBytes) return false;
    Key& key = content.keys[*currentKey];
    auto [entry, added] =
        valueIndex[*currentKey].try_emplace(FoldedName(value.name), key.values.size());
    if (added) {
      key.values.push_back(std::move(value));
      return true;
    }
    key.values[entry->second].type = value.type;
    key.values[entry->second].data = std::move(value.data);
    return true;
  }
};

// False when the line's value is not kept.
bool ReadValueLine(std::string_view line, LineReader& lines, ContentBuilder& builder) {
  std::optional<std::u16string> name;
  if (line.front() == '@') {
    name = std::u16string();
    line.remove_prefix(1);
  } else {
    name = QuotedText(line);
  }
  line = Trimmed(line);
  if (!name || line.empty() || line.front() != '=') return false;
  std::string_view valueText = Trimmed(line.substr(1));
  std::optional<Value> value = ValueData(valueText, lines);
  if (!value) return false;
  value->name = std::move(*name);
  return builder.AddValue(std::move(*value));
}

enum class LineKind { Blank, Taken, LeftOut };

// Blank lines, comments and the header carry nothing; a section or a value
// is taken when it is kept.
LineKind ReadLine(std::string_view line, LineReader& lines, ContentBuilder& builder) {
  if (line.empty() || line == kRegistryHeader || line == kVersion5Header || line.front() == ';') {
    return LineKind::Blank;
  }
  bool taken = false;
  if (line.front() == '[') taken = builder.EnterSection(line);
  if (line.front() == '"' || line.front() == '@') taken = ReadValueLine(line, lines, builder);
  return taken ? LineKind::Taken : LineKind::LeftOut;
}

// The UTF-8 text of a version 5 file's little-endian UTF-16 units (after
// the byte-order mark); an odd last byte is left out.
std::string TextOfUtf16(std::string_view bytes) {
  std::u16string units;
  units.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                   (static_cast<unsigned char>(bytes[i + 1]) << 8));
  }
  return ToUtf8(units);
}

}  // namespace

Content ParseRegistryFile(std::string_view bytes, FileReading* reading) {
  FileReading notes;
  std::string decoded;
  std::string_view text = bytes;
  if (bytes.starts_with(kUtf16ByteOrderMark)) {
    notes.form = FileForm::Version5;
    decoded = TextOfUtf16(bytes.substr(kUtf16ByteOrderMark.size()));
    text = decoded;
  } else if (text.starts_with(kByteOrderMark)) {
    text.remove_prefix(kByteOrderMark.size());
  }
  ContentBuilder builder;
  LineReader lines{text};
  while (!lines.AtEnd()) {
    std::string_view line = Trimmed(lines.Next());
    const int number = lines.number;
    const LineKind kind = ReadLine(line, lines, builder);
    if (kind == LineKind::Taken) ++notes.takenLines;
    if (kind == LineKind::LeftOut && notes.leftOutLines++ == 0) notes.firstLeftOut = number;
  }
  if (reading) *reading = notes;
  return std::move(builder.content);
}

}  // namespace host::registry
