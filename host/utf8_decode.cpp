/*
 * Decodes UTF-8 to UTF-16 in one pass: FollowingBytes sizes a sequence from its lead byte,
 * FromUtf8 gathers the payload bits, and AppendCodePoint writes one unit or a surrogate pair.
 */
#include "host/utf8_decode.h"

namespace host {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// The number of bytes that follow a lead byte, or -1 for a byte that cannot lead.
int FollowingBytes(unsigned char lead) {
  if (lead < 0x80) return 0;
  if ((lead >> 5) == 0x6) return 1;
  if ((lead >> 4) == 0xE) return 2;
  if ((lead >> 3) == 0x1E) return 3;
  return -1;
}

void AppendCodePoint(std::u16string& out, char32_t code) {
  if (code < 0x10000) {
    out += static_cast<char16_t>(code);
    return;
  }
  code -= 0x10000;
  out += static_cast<char16_t>(0xD800 + (code >> 10));
  out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
}

}  // namespace

std::u16string FromUtf8(std::string_view bytes) {
  std::u16string out;
  std::size_t index = 0;
  while (index < bytes.size()) {
    auto lead = static_cast<unsigned char>(bytes[index]);
    int following = FollowingBytes(lead);
    // Strictly greater, because the lead byte counts too: with 2 bytes to follow, at least 3 must
    // be left. This keeps the loop below from reading past the end.
    bool complete = following >= 0 && bytes.size() - index > static_cast<std::size_t>(following);
    char32_t code = following > 0 ? lead & (0x3Fu >> following) : lead;
    for (int k = 1; complete && k <= following; ++k) {
      auto next = static_cast<unsigned char>(bytes[index + static_cast<std::size_t>(k)]);
      complete = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3Fu);
    }
    if (!complete || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      out += kReplacement;
      // Moves on by one byte only, so that the bytes after a broken lead are tried as leads
      // themselves.
      ++index;
      continue;
    }
    AppendCodePoint(out, code);
    index += static_cast<std::size_t>(following) + 1;
  }
  return out;
}

}  // namespace host
