/*
 * Encodes UTF-16 as UTF-8: ToUtf8 walks the units, joins a surrogate pair into one code point and
 * passes the result to AppendCodePoint, which writes one to four bytes depending on its size.
 */
#include "host/utf8.h"

namespace host {

namespace {

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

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
  for (std::size_t index = 0; index < text.size(); ++index) {
    char32_t code = text[index];
    const bool pairFollows = index + 1 < text.size() && IsLowSurrogate(text[index + 1]);
    if (IsHighSurrogate(code) && pairFollows) {
      // D83D DE00 becomes 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The increment steps over the
      // low half, which the next round would otherwise take for an unpaired surrogate and write as
      // U+FFFD.
      code = 0x10000 + ((code - 0xD800) << 10) + (text[++index] - 0xDC00);
    } else if (IsHighSurrogate(code) || IsLowSurrogate(code)) {
      code = 0xFFFD;
    }
    AppendCodePoint(out, code);
  }
  return out;
}

}  // namespace host
