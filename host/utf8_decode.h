// UTF-8 bytes of Linux (file names, /proc) as the UTF-16 texts of the device.
#pragma once

#include <string>
#include <string_view>

namespace host {

// Bytes that are not UTF-8 become U+FFFD, one for each.
std::u16string FromUtf8(std::string_view bytes);

}  // namespace host
