/*
 * Converts between UTF-16 and UTF-8 a code point at a time, and between UTF-16 and hex digits.
 * Decoding goes through DecodeCodePoint, which shortens the view it is given when it succeeds; the
 * strict reader gives up at the first failure, while the lenient one writes U+FFFD, drops a byte
 * and tries again. Encoding to UTF-8 first joins surrogate pairs, so that AppendCodePoint receives
 * whole code points.
 */
#include "host/system/utf8.h"

namespace host {

namespace {

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

constexpr char16_t kReplacement = 0xFFFD;

// The length of the sequence that a lead byte starts; 0 for a byte that
// cannot start one.
std::size_t SequenceLength(unsigned char first) {
  if (first < 0x80) return 1;
  // C0 and C1 are left out because they could only start overlong forms of ASCII.
  if (first >= 0xC2 && first <= 0xDF) return 2;
  if (first >= 0xE0 && first <= 0xEF) return 3;
  if (first >= 0xF0 && first <= 0xF4) return 4;
  return 0;
}

// Decodes one code point and advances `text`; none, and `text` unchanged,
// for a malformed, overlong or surrogate sequence.
std::optional<char32_t> DecodeCodePoint(std::string_view& text) {
  // Needs a text that is not empty; both callers loop only while bytes are left.
  const auto first = static_cast<unsigned char>(text[0]);
  const std::size_t length = SequenceLength(first);
  if (length == 0 || length > text.size()) return std::nullopt;
  // The mask keeps the lead byte's payload bits. For E2 82 AC the length is 3 and the mask 0x0F,
  // which leaves 2; the two following bytes then make it 0x82 and 0x20AC.
  char32_t codePoint = length == 1 ? first : first & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  // Indexed by length. E0 80 80 passes the byte checks but decodes to 0, which is below 0x800, so
  // it is refused as overlong.
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (codePoint < kSmallest[length] || codePoint > 0x10FFFF) return std::nullopt;
  if (IsHighSurrogate(codePoint) || IsLowSurrogate(codePoint)) return std::nullopt;
  text.remove_prefix(length);
  return codePoint;
}

void AppendUtf16(std::u16string& out, char32_t code) {
  if (code < 0x10000) {
    out += static_cast<char16_t>(code);
    return;
  }
  // The 20 bits left are split in halves: 0x1F600 leaves 0xF600, whose upper ten bits 0x3D give
  // D83D and lower ten 0x200 give DE00.
  code -= 0x10000;
  out += static_cast<char16_t>(0xD800 + (code >> 10));
  out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
}

void AppendCodePoint(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
    return;
  }
  if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
    return;
  }
  if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
    return;
  }
  out += static_cast<char>(0xF0 | (code >> 18));
  out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
  out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
  out += static_cast<char>(0x80 | (code & 0x3F));
}

}  // namespace

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  AppendUtf8(text, &out);
  return out;
}

void AppendUtf8(std::u16string_view text, std::string* utf8) {
  std::string& out = *utf8;
  for (std::size_t index = 0; index < text.size(); ++index) {
    char32_t code = text[index];
    // The bound is tested first, so a high surrogate that ends the text does not cause a read past
    // it.
    const bool pairFollows = index + 1 < text.size() && IsLowSurrogate(text[index + 1]);
    if (IsHighSurrogate(code) && pairFollows) {
      code = 0x10000 + ((code - 0xD800) << 10) + (text[++index] - 0xDC00);
    } else if (IsHighSurrogate(code) || IsLowSurrogate(code)) {
      code = 0xFFFD;
    }
    AppendCodePoint(out, code);
  }
}

std::optional<std::u16string> FromUtf8Exactly(std::string_view bytes) {
  std::u16string out;
  while (!bytes.empty()) {
    const std::optional<char32_t> code = DecodeCodePoint(bytes);
    if (!code) return std::nullopt;
    AppendUtf16(out, *code);
  }
  return out;
}

std::u32string CodePointsOfUtf8(std::string_view bytes) {
  std::u32string out;
  while (!bytes.empty()) {
    const std::optional<char32_t> code = DecodeCodePoint(bytes);
    if (code) {
      out += *code;
      continue;
    }
    out += kReplacement;
    // The failed decode left the view unchanged, so without this step the loop would not end.
    // Dropping a single byte keeps what follows a broken sequence: E2 41 gives U+FFFD and then
    // "A".
    bytes.remove_prefix(1);
  }
  return out;
}

std::u16string FromCodePoints(std::u32string_view codePoints) {
  std::u16string out;
  for (const char32_t code : codePoints) AppendUtf16(out, code);
  return out;
}

std::u16string FromUtf8(std::string_view bytes) { return FromCodePoints(CodePointsOfUtf8(bytes)); }

std::string HexOfUnits(std::u16string_view text) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(text.size() * 4);
  for (const char16_t unit : text) {
    for (int shift = 12; shift >= 0; shift -= 4) hex += kDigits[(unit >> shift) & 0xF];
  }
  return hex;
}

bool UnitsOfHex(std::string_view hex, std::u16string* text) {
  // A wrong length leaves the caller's text untouched, whereas a bad digit found later leaves the
  // units read before it. Empty input succeeds with an empty text.
  if (hex.size() % 4 != 0) return false;
  text->clear();
  for (std::size_t i = 0; i < hex.size(); i += 4) {
    char16_t unit = 0;
    for (const char digit : hex.substr(i, 4)) {
      const int value = digit >= '0' && digit <= '9'   ? digit - '0'
                        : digit >= 'a' && digit <= 'f' ? digit - 'a' + 10
                        : digit >= 'A' && digit <= 'F' ? digit - 'A' + 10
                                                       : -1;
      if (value < 0) return false;
      unit = static_cast<char16_t>(unit << 4 | value);
    }
    *text += unit;
  }
  return true;
}

}  // namespace host
