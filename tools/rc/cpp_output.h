// Writes compiled resources as a C++ source and header that define one
// host::ResourceModule.
#pragma once

#include <string>
#include <vector>

#include "tools/rc/script_compiler.h"

namespace rc {

// "wenlox_resources" gives "kWenloxResources".
std::string ModuleVariableName(const std::string& baseName);

std::string GenerateHeader(const std::string& variableName, const std::string& scriptName);
std::string GenerateSource(const std::vector<CompiledResource>& resources,
                           const std::string& headerName, const std::string& variableName,
                           const std::string& scriptName);

}  // namespace rc
