// UTF-16 texts of the program and the UTF-8 bytes of Linux paths and files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace host {

// Unpaired surrogates become U+FFFD.
std::string ToUtf8(std::u16string_view text);
// The same, appended to `utf8`.
void AppendUtf8(std::u16string_view text, std::string* utf8);

// None when the bytes are not well-formed UTF-8 (malformed, overlong or
// encoded surrogates): for texts that must read back exactly.
std::optional<std::u16string> FromUtf8Exactly(std::string_view bytes);
// Bytes that are not UTF-8 become U+FFFD, one for each: for names that are
// only shown.
std::u16string FromUtf8(std::string_view bytes);
// The same as code points.
std::u32string CodePointsOfUtf8(std::string_view bytes);
// Code points as UTF-16, those beyond the first plane as surrogate pairs.
std::u16string FromCodePoints(std::u32string_view codePoints);

// Every unit as four hex digits, so that no text can break a line-based
// format; UnitsOfHex answers false for text that is not such digits.
std::string HexOfUnits(std::u16string_view text);
bool UnitsOfHex(std::string_view hex, std::u16string* text);

}  // namespace host
