// UTF-16 texts of the program as the UTF-8 bytes of Linux paths and files.
#pragma once

#include <string>
#include <string_view>

namespace host {

// Unpaired surrogates become U+FFFD.
std::string ToUtf8(std::u16string_view text);

}  // namespace host
