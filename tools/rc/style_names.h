// The style names a resource script may write, with their device values.
#pragma once

#include <cstdint>
#include <string>

namespace rc {

// False when the name is not known.
bool LookUpStyleName(const std::string& name, std::uint32_t* value);

}  // namespace rc
